/*
 * Handles picking up loot. A plain item pays out at once in Interact and sets moveNow, after which
 * Update flies it a step per frame until it arrives and is destroyed. A golden item only opens its
 * offer and stays as it is, collider included, so a later Interact can still collect it.
 */
#include "items/CashItem.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "audio/SFX.h"
#include "items/FlightToPlayer.h"
#include "levels/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "player/CollectController.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(CashItem)

void CashItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, isGoldenItem);
  LF_FIELD(f, minValue);
  LF_FIELD(f, maxValue);
  LF_FIELD(f, moveNow);
  LF_FIELD(f, distance);
}

void CashItem::Interact() {
  if (isGoldenItem) {
    DependantActions();
    return;
  }
  // The ray cannot collect it twice.
  DisableCollider();
  if (GameManager* gm = GameManager::ins.get()) {
    // The upper bound is exclusive: 10 and 13 give 10, 11 or 12.
    const int amount = gameObject().runtime().random().Range(minValue, maxValue);
    if (gm->cashCollector) gm->cashCollector->AddCash(amount);
  }
  if (SFX::ins) SFX::ins->Play(SFX::ins->grab_clip);
  moveNow = true;
}

void CashItem::DependantActions() {
  if (GameManager* gm = GameManager::ins.get()) {
    if (gm->playerController) gm->playerController->isControllable = false;
    // Records which item the offer is about.
    gm->currentCashItem = this;
  }
  if (UIManager* ui = UIManager::ins.get()) {
    if (ui->ControlsCanvas) ui->ControlsCanvas->SetActive(false);
    if (ui->GoldCashItemCanvas) ui->GoldCashItemCanvas->SetActive(true);
  }
}

void CashItem::Update() {
  if (moveNow) Move();
}

void CashItem::Move() {
  // With no camera to fly to this stays false, and the item remains in place.
  if (FlyToPlayer(*this, distance)) gameObject().runtime().Destroy(&gameObject());
}

}  // namespace lf
