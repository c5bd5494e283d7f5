#pragma once
// The walk to the waypoint at the guard's index, which moves on to the next.
#include "guards/BaseState.h"

namespace lf {

class PatrolState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "Patrol"; }
};

}  // namespace lf
