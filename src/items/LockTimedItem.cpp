#include "items/LockTimedItem.h"

#include "audio/SFX.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(LockTimedItem)

namespace {
// Each half-step moves the gauge by speed x frame time x this.
constexpr float kHalfStepRate = 0.1f;
}  // namespace

void LockTimedItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, isUnlocked);
  LF_FIELD(f, unlockingInput);
  LF_FIELD(f, unlockingSpeed);
  LF_FIELD(f, unlockElapsedTime);
  LF_FIELD(f, startUnlocking);
  LF_FIELD(f, unlockSound);
  LF_FIELD(f, unlockEventDelay);
  LF_FIELD(f, onUnlockEvent);
  LF_FIELD(f, fillImgContainer);
  LF_FIELD(f, crossHairFillImg);
}

void LockTimedItem::Start() {
  if (UIManager* ui = UIManager::ins.get()) {
    fillImgContainer = ui->crosshairFillContainer;
    crossHairFillImg = ui->crosshairFillable;
  }
}

void LockTimedItem::Interact() {
  if (isUnlocked) return;
  unlockingInput = true;
  startUnlocking = true;
}

void LockTimedItem::LateUpdate() {
  if (!startUnlocking) return;
  const float dt = gameObject().runtime().time().deltaTime;
  UnlockingItem(unlockingInput ? dt : -dt);
  unlockingInput = false;
}

void LockTimedItem::UnlockingItem(float deltaTime) {
  const float step = unlockingSpeed * deltaTime * kHalfStepRate;
  unlockElapsedTime = step;
  // Completion is looked at after the first half-step only: a gauge filled
  // by the second one opens the lock in the next frame, if still held then.
  if (FillCrossHairUI(step) >= 1) {
    OnFillComplete(isUnlocked, true);
    OnUnlock();
    return;
  }
  if (FillCrossHairUI(unlockElapsedTime) <= 0) OnFillComplete(startUnlocking, false);
}

float LockTimedItem::FillCrossHairUI(float fillValue) {
  if (fillImgContainer) fillImgContainer->SetActive(true);
  platform::Image* gauge = crossHairFillImg.get();
  if (!gauge) return 0;  // no gauge to fill: nothing can ever open this way
  gauge->SetFillAmount(gauge->GetFillAmount() + fillValue);
  return gauge->GetFillAmount();
}

void LockTimedItem::OnFillComplete(bool& flag, bool flagStatus) {
  flag = flagStatus;
  if (fillImgContainer) fillImgContainer->SetActive(false);
  if (crossHairFillImg) crossHairFillImg->SetFillAmount(0);
}

void LockTimedItem::OnUnlock() {
  if (SFX::ins) SFX::ins->Play(unlockSound);
  DisableCollider();
  OnUnlockEvent_Cor.Start(*this, OnUnlockEventCor());
}

platform::Routine LockTimedItem::OnUnlockEventCor() {
  co_await platform::WaitSeconds{unlockEventDelay};
  onUnlockEvent.Invoke();
}

}  // namespace lf
