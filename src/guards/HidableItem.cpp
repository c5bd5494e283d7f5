/*
 * Flips the player in and out of the spot. Interact toggles isOccupied and hands the new value to
 * HidePlayerUpdate, which passes it on to the player's body, the colliders and the HUD; a routine
 * then reopens canInteract after the delay. The toggle must come before that fan-out, since
 * UpdateUI reads isOccupied itself besides its argument.
 */
#include "guards/HidableItem.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "audio/SFX.h"
#include "levels/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(HidableItem)

void HidableItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, isOccupied);
  LF_FIELD(f, canInteract);
  LF_FIELD(f, interactDelay);
  LF_FIELD(f, playerController);
  LF_FIELD(f, hidePointStand);
  LF_FIELD(f, hidePointCrouch);
  LF_FIELD(f, playerOldPos);
  LF_FIELD(f, interactEffect);
  LF_FIELD(f, interactSound);
  LF_FIELD(f, hidableUI);
  LF_FIELD(f, hiddenColliders);
}

void HidableItem::Start() {
  if (GameManager* gm = GameManager::ins.get()) playerController = gm->playerController;
  if (UIManager* ui = UIManager::ins.get()) hidableUI = ui->hidableUI;
}

void HidableItem::Interact() {
  if (!canInteract) return;
  // Closed before any work is done; InteractDelayCor sets it again, so frames of a held button in
  // between return at the check above.
  canInteract = false;
  isOccupied = !isOccupied;
  HidePlayerUpdate(isOccupied);
  InteractDelay_Cor.Start(*this, InteractDelayCor());
}

platform::Routine HidableItem::InteractDelayCor() {
  co_await platform::WaitSeconds{interactDelay};
  canInteract = true;
}

void HidableItem::HidePlayerUpdate(bool status) {
  if (playerController) playerController->isHiding = status;
  PlayerTransformUpdate(status);
  HiddenCollidersUpdate(status);
  // Inverted, because UpdateUI takes whether the HUD objects are shown, not whether the player
  // hides.
  UpdateUI(!status);
  if (interactEffect) interactEffect->Play();
  if (SFX::ins) SFX::ins->Play(interactSound);
}

void HidableItem::PlayerTransformUpdate(bool _status) {
  PlayerController* pc = playerController.get();
  if (!pc) return;
  platform::Transform& body = pc->transform();
  platform::CharacterController* capsule = pc->controller.get();
  if (_status) {
    if (capsule) capsule->SetEnabled(false);
    // Saved before the move below overwrites it. The heading is not saved, so on leaving only the
    // position is restored.
    playerOldPos = body.position();
    platform::GameObject* point = pc->isCrouching ? hidePointCrouch.get() : hidePointStand.get();
    // A spot with no crouch point takes a crouching player to the stand point.
    if (!point) point = hidePointStand.get();
    // The stand point gives the rotation in both cases, so it is required even when the crouch
    // point gives the position.
    if (point && hidePointStand)
      body.SetPositionAndRotation(point->transform().position(), hidePointStand->transform().rotation());
    pc->rotation = 0;
    if (pc->cameraTransform) pc->cameraTransform->transform().SetLocalEulerAngles({0, 0, 0});
  } else {
    body.SetPosition(playerOldPos);
    // Only after the body is back, so the capsule is not switched on at the hide point.
    if (capsule) capsule->SetEnabled(true);
  }
}

void HidableItem::HiddenCollidersUpdate(bool _status) {
  // These are on while the player hides and off after leaving; until the first use they keep the
  // state they were loaded with.
  for (auto& c : hiddenColliders)
    if (c) c->SetEnabled(_status);
}

void HidableItem::UpdateUI(bool _status) {
  for (auto& o : hidableUI)
    if (o) o->SetActive(_status);
  const bool crouching = playerController && playerController->isCrouching;
  // True only for a player who is out of the spot and crouching: leaving while crouched passes
  // true, entering passes false whatever the stance.
  if (UIManager* ui = UIManager::ins.get())
    ui->PlayerStateUpdate(!isOccupied && crouching, "Hidden", platform::Color(0, 1, 0, 1));
}

}  // namespace lf
