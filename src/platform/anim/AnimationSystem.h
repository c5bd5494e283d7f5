#pragma once
// Advances every active animator in the frame's animation phase, then runs
// the IK pass (OnAnimatorIK on the animated objects' components).
#include "platform/core/Subsystem.h"

namespace lf::platform {

class AnimationSystem : public Subsystem {
 public:
  void Animate(Runtime& rt, float deltaSeconds) override;
};

}  // namespace lf::platform
