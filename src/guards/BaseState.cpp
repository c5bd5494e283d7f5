/*
 * Gives the guard states their shared tests on the player and small setters for doors, music, HUD,
 * agent and animator. Nothing is stored here: the work goes through the EnemyAI passed in or the
 * SFX and UIManager singletons. The setters do nothing when their target is missing, so states
 * need no checks of their own.
 */
#include "guards/BaseState.h"

#include <limits>

#include "audio/SFX.h"
#include "guards/EnemyAI.h"
#include "guards/GuardDoors.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::Vec3;

bool BaseState::PlayerHiding(const EnemyAI& ai) {
  // A missing player counts as not hiding.
  return ai.playerController && ai.playerController->isHiding;
}

bool BaseState::SeesPlayer(EnemyAI& ai) { return !PlayerHiding(ai) && ai.CanSeePlayer(); }

void BaseState::HandleDoor(EnemyAI& ai) {
  DoorItem* door = ai.GetFacingDoor();
  // States may call this on every update, so the test keeps Open from being repeated on an open
  // door.
  if (door && !GuardDoors::IsOpened(*door)) GuardDoors::Open(*door);
}

float BaseState::DistanceTo(const EnemyAI& ai, const Vec3& point) {
  // Measured in full space, so height counts.
  return glm::distance(ai.transform().position(), point);
}

float BaseState::DistanceToPlayer(const EnemyAI& ai) {
  // No player: as far away as can be, so no attack and no follow.
  if (!ai.playerController) return std::numeric_limits<float>::infinity();
  return DistanceTo(ai, ai.playerController->transform().position());
}

void BaseState::ChangeMusic(bool alert) {
  SFX* sfx = SFX::ins.get();
  if (!sfx) return;
  // Without a background source the track starts at full volume, 1.
  const float volume = sfx->Source_bg ? sfx->Source_bg->volume() : 1.0f;
  sfx->ChangeMusic(alert ? sfx->alert_music : sfx->normal_music, volume);
}

void BaseState::PlayerState(bool show, const std::string& text, const platform::Color& colour) {
  if (UIManager* ui = UIManager::ins.get()) ui->PlayerStateUpdate(show, text, colour);
}

void BaseState::SetAgentEnabled(EnemyAI& ai, bool enabled) {
  if (ai.agent) ai.agent->SetEnabled(enabled);
}

void BaseState::SetAgentSpeed(EnemyAI& ai, float speed) {
  if (ai.agent) ai.agent->speed = speed;
}

void BaseState::SetBool(EnemyAI& ai, const char* name, bool value) {
  if (ai.anim) ai.anim->SetBool(name, value);
}

}  // namespace lf
