/*
 * Draws a random pause length on entry, adds up frame time until it is exceeded, then hands over
 * to patrol. The agent is off meanwhile; ExitState turns it on before the next state's EnterState
 * runs.
 */
#include "guards/IdleState.h"

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "platform/core/Runtime.h"

namespace lf {

void IdleState::EnterState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  idleDuration = ai.gameObject().runtime().random().Range(ai.idleDurationRange.x, ai.idleDurationRange.y);
  SetAgentEnabled(ai, false);
  ChangeMusic(false);
}

void IdleState::UpdateState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  if (ai.waypoints.size() < 2) return;
  timer += ai.gameObject().runtime().time().deltaTime;
  if (timer > idleDuration) {
    timer = 0;
    manager.SwitchState(manager.patrolState);
  }
  // Also checked in the frame the pause ends, so chase can replace the patrol just entered.
  if (SeesPlayer(ai)) manager.SwitchState(manager.chaseState);
}

void IdleState::ExitState(StateManager& manager) { SetAgentEnabled(*manager.AI, true); }

}  // namespace lf
