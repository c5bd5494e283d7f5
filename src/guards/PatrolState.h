#pragma once
// The walk to the waypoint at the guard's index, which moves on to the next.
// A guard that stays on one spot for a while (another guard standing
// in its way in a doorway, or at a stop next to its own) gives way: it
// pauses where it is and then walks on to the stop after.
#include "guards/BaseState.h"

namespace lf {

class PatrolState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "Patrol"; }

  static constexpr float kHeadway = 0.2f;      // units walked that count as getting on
  static constexpr float kGiveWayAfter = 3.0f;  // seconds without getting on

 private:
  platform::Vec3 heldAt_{0, 0, 0};  // where it was when it last got on
  float stalledFor_ = 0;
};

}  // namespace lf
