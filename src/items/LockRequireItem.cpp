/*
 * Runs a lock from the player's interaction to its delayed event. Interact either pays with a tool
 * and calls Unlock, or stops the game and opens the requirement panel. In the second case the lock
 * leaves itself in GameManager::currentLockedItem, through which a reward can later call Unlock
 * without taking a tool.
 */
#include "items/LockRequireItem.h"

#include "audio/SFX.h"
#include "levels/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(LockRequireItem)

void LockRequireItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, isUnlocked);
  LF_FIELD(f, interactDelay);
  LF_FIELD(f, requireItem);
  LF_FIELD(f, unlockSound);
  LF_FIELD(f, unlockEffect);
  LF_FIELD(f, itemSprite);
  LF_FIELD(f, requireToastImg);
  LF_FIELD(f, unlockEventDelay);
  LF_FIELD(f, onUnlockEvent);
}

void LockRequireItem::Methods(platform::MethodTable<LockRequireItem>& m) {
  m.add("Unlock", &LockRequireItem::Unlock);
}

void LockRequireItem::Start() {
  // Replaces an image set in the scene whenever a HUD exists.
  if (UIManager::ins) requireToastImg = UIManager::ins->requireItemImg;
}

void LockRequireItem::Interact() {
  if (isUnlocked) return;
  if (Inventory::ins && Inventory::ins->ItemExists(requireItem)) Unlock(true);
  else ShowRequireToast();
}

void LockRequireItem::Unlock(bool updateInventory) {
  // Set before the delay: the collider stays on until the wait ends, and another Interact in that
  // time must not take a second tool.
  isUnlocked = true;
  if (updateInventory && Inventory::ins) Inventory::ins->ItemCountUpdate(requireItem, -1, itemSprite);
  if (SFX::ins) SFX::ins->Play(unlockSound);
  if (unlockEffect) unlockEffect->Play();
  OnUnlockEvent_Cor.Start(*this, OnUnlockEventCor());
}

platform::Routine LockRequireItem::OnUnlockEventCor() {
  co_await platform::WaitSeconds{unlockEventDelay};
  DisableCollider();
  onUnlockEvent.Invoke();
}

void LockRequireItem::ShowRequireToast() {
  DependantActions();
  if (platform::Image* img = requireToastImg.get()) {
    img->SetSprite(itemSprite);
    // Comes after SetSprite, since the native size is that of the current sprite.
    img->SetNativeSize();
  }
  if (SFX::ins) SFX::ins->Play(SFX::ins->wrongSound_clip);
  // Time stays stopped until GameManager resumes the game.
  gameObject().runtime().time().timeScale = 0;
}

void LockRequireItem::DependantActions() {
  if (GameManager* gm = GameManager::ins.get()) {
    if (gm->playerController) gm->playerController->isControllable = false;
    gm->currentLockedItem = this;
  }
  if (UIManager* ui = UIManager::ins.get()) {
    if (ui->ControlsCanvas) ui->ControlsCanvas->SetActive(false);
    if (ui->RequireItemCanvas) ui->RequireItemCanvas->SetActive(true);
  }
}

}  // namespace lf
