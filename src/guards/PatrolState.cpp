#include "guards/PatrolState.h"

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"

namespace lf {

void PatrolState::EnterState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  // The index is kept valid by the cyclic advance; a route that lost
  // entries since is walked from its start.
  if (ai.waypointIndex < 0 || size_t(ai.waypointIndex) >= ai.waypoints.size()) ai.waypointIndex = 0;
  if (!ai.waypoints.empty() && ai.waypoints[size_t(ai.waypointIndex)])
    ai.UpdateDestination(ai.waypoints[size_t(ai.waypointIndex)]->transform().position());
  ai.UpdateWaypointIndex();
  SetBool(ai, "Walk", true);
  SetAgentSpeed(ai, ai.patrolSpeed);
  ChangeMusic(false);
  heldAt_ = ai.transform().position();
  stalledFor_ = 0;
}

void PatrolState::UpdateState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  const float stopping = ai.agent ? ai.agent->stoppingDistance : 0;
  const float left = DistanceTo(ai, ai.target);
  if (DistanceTo(ai, heldAt_) > kHeadway) {
    heldAt_ = ai.transform().position();
    stalledFor_ = 0;
  } else {
    stalledFor_ += float(ai.gameObject().runtime().time().deltaTime);
  }
  // Arrived, or held where it stands: a pause, and on to the next stop (the
  // index already points there).
  if (left <= stopping || stalledFor_ > kGiveWayAfter) manager.SwitchState(manager.idleState);
  if (SeesPlayer(ai)) manager.SwitchState(manager.chaseState);
  HandleDoor(ai);
}

void PatrolState::ExitState(StateManager& manager) { SetBool(*manager.AI, "Walk", false); }

}  // namespace lf
