/*
 * Drives a guard's pursuit: each update measures the distance to the player and chooses between
 * attacking, giving up and running on, then sees to doors. Entering restarts the grace timer that
 * UpdateState counts, and leaving takes back the run animation and the chase flag.
 */
#include "guards/ChaseState.h"

#include <limits>

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "player/PlayerController.h"

namespace lf {

namespace {
constexpr float kGracePeriod = 3;
const platform::Color kOrange{1, 165.0f / 255.0f, 0, 1};
}  // namespace

void ChaseState::EnterState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  isActiveDelayComplete = false;
  timer = 0;
  ai.isChasing = true;
  SetBool(ai, "Run", true);
  chaseTarget = ai.playerController ? &ai.playerController->gameObject() : nullptr;
  PlayerState(true, "Caution!", kOrange);
  ChangeMusic(true);
}

void ChaseState::UpdateState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  if (!isActiveDelayComplete) {
    timer += ai.gameObject().runtime().time().deltaTime;
    if (timer >= kGracePeriod) {
      isActiveDelayComplete = true;
      timer = 0;
    }
  }
  // Without a target the distance is infinite, so neither the attack range nor the lose-sight
  // range can match.
  const float d = chaseTarget ? DistanceTo(ai, chaseTarget->transform().position())
                              : std::numeric_limits<float>::infinity();
  if (d <= ai.attackDistance) {
    manager.SwitchState(manager.attackState);
  } else if (PlayerHiding(ai)) {
    // CanSeePlayer stands first so that its look timer advances even while the player is within
    // loseSightDistance.
    manager.SwitchState(manager.patrolState);
  } else if (ai.CanSeePlayer() || d <= ai.loseSightDistance) {
    if (ai.playerController) {
      ai.target = ai.playerController->transform().position();
      if (ai.agent) ai.agent->SetDestination(ai.target);
    }
    SetAgentSpeed(ai, ai.chaseSpeed);
  } else if (isActiveDelayComplete) {
    manager.SwitchState(manager.patrolState);
  }
  HandleDoor(ai);
}

void ChaseState::ExitState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  SetBool(ai, "Run", false);
  // Steps the route back by one, 3 to 2 for instance; 0 stays 0, so the index never turns negative
  // here.
  if (ai.waypointIndex > 0) ai.waypointIndex -= 1;
  ai.isChasing = false;
  PlayerState(false, "", platform::Color(0, 0, 0, 0));
}

}  // namespace lf
