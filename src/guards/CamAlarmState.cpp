/*
 * Runs the guard to its target at chase speed until it arrives or sees the player.
 */
#include "guards/CamAlarmState.h"

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"

namespace lf {

namespace {
constexpr float kAlarmSpotReached = 1.5f;
}

void CamAlarmState::EnterState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  SetBool(ai, "Run", true);
  SetAgentSpeed(ai, ai.chaseSpeed);
}

void CamAlarmState::UpdateState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  if (DistanceTo(ai, ai.target) <= kAlarmSpotReached) manager.SwitchState(manager.idleState);
  // Tested after arrival, so a guard that does both in one frame ends up chasing.
  if (SeesPlayer(ai)) manager.SwitchState(manager.chaseState);
  HandleDoor(ai);
}

void CamAlarmState::ExitState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  SetBool(ai, "Run", false);
  // Index 3 becomes 2; 0 stays, so it never turns negative.
  if (ai.waypointIndex > 0) ai.waypointIndex -= 1;
}

}  // namespace lf
