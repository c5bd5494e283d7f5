/*
 * Holds a guard in place while it strikes at the player. Entering stops the agent, switches the
 * damager on and claims the HUD label; leaving undoes these and zeroes the timer. In between, the
 * update times the swings, turns the guard and decides when to go.
 */
#include "guards/AttackState.h"

#include <cmath>

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::Vec3;

void AttackState::EnterState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  SetAgentEnabled(ai, false);
  if (timer <= 0 && ai.anim) ai.anim->SetTrigger("Attack");
  if (ai.damager) ai.damager->SetActive(true);
  PlayerState(true, "Danger!!", platform::Colors::Red);
  if (UIManager* ui = UIManager::ins.get()) ui->stateOverride = true;
}

void AttackState::UpdateState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  timer += ai.gameObject().runtime().time().deltaTime;
  // The overshoot is dropped, so swings come up to a frame later than the delay.
  if (timer >= ai.attackDelay) {
    timer = 0;
    if (ai.anim) ai.anim->SetTrigger("Attack");
  }
  PlayerController* player = ai.playerController.get();
  if (player) {
    // Face the player, turning about the vertical only.
    const Vec3 to = player->transform().position() - ai.transform().position();
    // An offset towards -z gives 0 degrees, towards +x 90. With no offset on the plan there is no
    // direction, so the heading stays.
    if (to.x != 0 || to.z != 0)
      ai.transform().SetRotation(platform::QuatFromEuler({0, glm::degrees(std::atan2(to.x, -to.z)), 0}));
  }
  const float d = DistanceToPlayer(ai);
  // Distance comes first, so a hiding player out of reach still leads to the chase state, as does
  // a missing player, whose distance is infinite.
  if (d >= ai.attackDistance) manager.SwitchState(manager.chaseState);
  else if (PlayerHiding(ai)) manager.SwitchState(manager.patrolState);

  if (player && !player->enabled()) {
    // The player is down: this guard stops where it is, for good.
    ai.SetEnabled(false);
    manager.SetEnabled(false);
    ChangeMusic(false);
  }
}

void AttackState::ExitState(StateManager& manager) {
  EnemyAI& ai = *manager.AI;
  if (ai.damager) ai.damager->SetActive(false);
  timer = 0;
  SetAgentEnabled(ai, true);
  if (UIManager* ui = UIManager::ins.get()) ui->stateOverride = false;
  PlayerState(false, "", platform::Color(0, 0, 0, 0));
}

}  // namespace lf
