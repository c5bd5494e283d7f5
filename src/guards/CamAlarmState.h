#pragma once
// The run to where a security camera saw the player. The camera sets the
// destination right after switching the guard here:
//   ai.stateManager->SwitchState(ai.stateManager->camAlarmState);
//   ai.UpdateDestination(alarmSpot);
#include "guards/BaseState.h"

namespace lf {

class CamAlarmState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "CamAlarm"; }
};

}  // namespace lf
