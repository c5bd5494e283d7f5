#pragma once
// Advances every active animator in the frame's animation phase, then runs
// the IK pass (OnAnimatorIK on the animated objects' components).
#include <vector>

#include "platform/core/Subsystem.h"

namespace lf::platform {

class Animator;

class AnimationSystem : public Subsystem {
 public:
  void Animate(Runtime& rt, float deltaSeconds) override;

 private:
  std::vector<Animator*> animators_;  // this frame's, memory kept between frames
};

}  // namespace lf::platform
