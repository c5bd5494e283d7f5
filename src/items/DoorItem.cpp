#include "items/DoorItem.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "audio/SFX.h"
#include "levels/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "player/PlayerController.h"

namespace lf {

using platform::Vec3;

LF_REGISTER_COMPONENT(DoorItem)

void DoorItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, useSlide);
  LF_FIELD(f, openEndPosition);
  LF_FIELD(f, closeEndPosition);
  LF_FIELD(f, openRotationFront);
  LF_FIELD(f, openRotationBack);
  LF_FIELD(f, closeRotation);
  LF_FIELD(f, moveDuration);
  LF_FIELD(f, targetPoint);
  LF_FIELD(f, player);
  LF_FIELD(f, doorElapsedTime);
  LF_FIELD(f, isOpened);
  LF_FIELD(f, startMoving);
  LF_FIELD(f, openSound);
  LF_FIELD(f, closeSound);
  LF_FIELD(f, closeSoundDistance);
  LF_FIELD(f, closeSoundEmitted);
}


// A swing ends when the reached angles equal the target's, so a pose given
// in another form than the one angles are reported in (-90 for 270, a pitch
// past 90) would swing forever. Such a pose is taken in its reported form,
// and the scene is told.
void DoorItem::NormalisePose(Vec3& pose, const char* field) {
  const Vec3 reported = platform::EulerFromQuat(platform::QuatFromEuler(pose));
  if (reported == pose) return;
  platform::Log::Error("{}: DoorItem.{} ({}, {}, {}) is not in the 0..360 form local angles are reported in; "
                       "using ({}, {}, {})",
                       gameObject().path(), field, pose.x, pose.y, pose.z, reported.x, reported.y, reported.z);
  pose = reported;
}

void DoorItem::Start() {
  if (!useSlide) {
    NormalisePose(openRotationFront, "openRotationFront");
    NormalisePose(openRotationBack, "openRotationBack");
    NormalisePose(closeRotation, "closeRotation");
  }
  if (GameManager* gm = GameManager::ins.get())
    if (gm->playerController) player = &gm->playerController->gameObject();
}

void DoorItem::Interact() {
  if (startMoving) return;
  isOpened = !isOpened;
  if (useSlide) {
    targetPoint = isOpened ? openEndPosition : closeEndPosition;
  } else if (!isOpened) {
    targetPoint = closeRotation;
  } else {
    // The player's side decides, whoever opens the door.
    float side = 0;
    if (player) {
      const Vec3 to = player->transform().position() - transform().position();
      if (glm::length(to) > 0) side = glm::dot(glm::normalize(to), transform().right());
    }
    targetPoint = side > 0 ? openRotationFront : openRotationBack;
  }
  startMoving = true;
  if (isOpened && SFX::ins) SFX::ins->PlayAt(openSound, transform().position());
}

void DoorItem::Update() {
  if (startMoving) Move();
}

void DoorItem::Move() {
  doorElapsedTime += gameObject().runtime().time().deltaTime;
  // A zero duration means at once (and never a division by zero).
  const float t = moveDuration > 0 ? platform::Clamp01(doorElapsedTime / moveDuration) : 1.0f;
  platform::Transform& tr = transform();
  if (useSlide) {
    // glm::mix lands exactly on the target when t is 1.
    tr.SetLocalPosition(glm::mix(tr.localPosition(), targetPoint, t));
    CheckTargetPointReached(tr.localPosition(), targetPoint);
  } else {
    const platform::Quat target = platform::QuatFromEuler(targetPoint);
    tr.SetLocalRotation(t >= 1 ? target : glm::slerp(tr.localRotation(), target, t));
    CheckTargetPointReached(tr.localEulerAngles(), targetPoint);
  }
}

void DoorItem::CheckTargetPointReached(const Vec3& _startPoint, const Vec3& _targetPoint) {
  const float d = glm::length(_startPoint - _targetPoint);
  if (!isOpened && !closeSoundEmitted && d <= closeSoundDistance) {
    closeSoundEmitted = true;
    if (SFX::ins) SFX::ins->PlayAt(closeSound, transform().position());
  }
  if (d <= 0) OnReachTarget();
}

void DoorItem::OnReachTarget() {
  startMoving = false;
  doorElapsedTime = 0;
  closeSoundEmitted = false;
}

}  // namespace lf
