#pragma once
// The run after the player, with a grace period of 3 seconds in which the
// guard does not give up.
#include "guards/BaseState.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class GameObject;
}

namespace lf {

class ChaseState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "Chase"; }

  bool gracePeriodOver() const { return isActiveDelayComplete; }

 private:
  platform::Ref<platform::GameObject> chaseTarget;
  bool isActiveDelayComplete = false;
  float timer = 0;
};

}  // namespace lf
