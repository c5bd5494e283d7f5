#include "guards/HandIK.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf {

using platform::AvatarIKGoal;

LF_REGISTER_COMPONENT(HandIK)

void HandIK::Reflect(platform::Fields& f) {
  LF_FIELD(f, activeRightHand);
  LF_FIELD(f, activeLeftHand);
  LF_FIELD(f, rideRightHand);
  LF_FIELD(f, rideLeftHand);
  // The ride pose and the activation are set by designers in the scene too.
  LF_FIELD(f, overrideHand);
  LF_FIELD(f, ridePositionRH);
  LF_FIELD(f, rideRotationRH);
  LF_FIELD(f, ridePositionLH);
  LF_FIELD(f, rideRotationLH);
  LF_FIELD(f, rightHandTarget);
  LF_FIELD(f, leftHandTarget);
  LF_FIELD(f, ikActivated);
  LF_FIELD(f, ikOnCounter);
  LF_FIELD(f, ikOnDuration);
}

void HandIK::OnEnable() { animator = GetComponent<platform::Animator>(); }

void HandIK::IkActivate(bool& ikBool, float duration, int _overrideHand, const platform::Vec3& _ridePositionRH,
                        const platform::Vec3& _rideRotationRH, const platform::Vec3& _ridePositionLH,
                        const platform::Vec3& _rideRotationLH) {
  ikBool = true;
  ikActivated = true;
  ikOnDuration = duration;  // the elapsed time is kept: a new activation ends on the old clock
  if (_overrideHand != 0) {
    overrideHand = _overrideHand;
    ridePositionRH = _ridePositionRH;
    rideRotationRH = _rideRotationRH;
    ridePositionLH = _ridePositionLH;
    rideRotationLH = _rideRotationLH;
    rideRightHand = false;
    rideLeftHand = false;
  }
}

void HandIK::Update() {
  if (!ikActivated) return;
  ikOnCounter += gameObject().runtime().time().deltaTime;
  if (ikOnCounter < ikOnDuration) return;
  ikActivated = false;
  activeRightHand = false;
  activeLeftHand = false;
  ikOnCounter = 0;
  if (overrideHand != 0) {
    rideRightHand = overrideHand == 1 || overrideHand == 3;
    rideLeftHand = overrideHand == 2 || overrideHand == 3;
  }
}

void HandIK::LateUpdate() {
  if (rideRightHand) Pin(rightHandTarget.get(), ridePositionRH, rideRotationRH);
  if (rideLeftHand) Pin(leftHandTarget.get(), ridePositionLH, rideRotationLH);
}

void HandIK::Pin(platform::GameObject* target, const platform::Vec3& position, const platform::Vec3& rotation) {
  if (!target) return;
  target->transform().SetLocalPosition(position);
  target->transform().SetLocalEulerAngles(rotation);
}

void HandIK::OnAnimatorIK(int) {
  UpdateIK(rideRightHand || activeRightHand, AvatarIKGoal::RightHand, rightHandTarget.get());
  UpdateIK(rideLeftHand || activeLeftHand, AvatarIKGoal::LeftHand, leftHandTarget.get());
}

void HandIK::UpdateIK(bool isActive, AvatarIKGoal bone, platform::GameObject* target) {
  platform::Animator* a = animator.get();
  if (!a) return;
  // A hand told to follow a target the scene never gave follows its animation.
  if (isActive && !target && !warnedNoTarget_) {
    warnedNoTarget_ = true;
    platform::Log::Warning("HandIK on \"{}\": a hand should follow its target, but the target is not set",
                           gameObject().path());
  }
  if (isActive && target) {
    // A target on the character's own skeleton is read from its pose; its
    // transform follows too, for whatever else looks at it.
    a->KeepInScene(*target);
    a->SetIKPositionWeight(bone, 1);
    a->SetIKRotationWeight(bone, 1);
    platform::Vec3 position;
    platform::Quat rotation;
    if (!a->PoseOf(*target, position, rotation)) {
      position = target->transform().position();
      rotation = target->transform().rotation();
    }
    a->SetIKPosition(bone, position);
    a->SetIKRotation(bone, rotation);
  } else {
    a->SetIKPositionWeight(bone, 0);
    a->SetIKRotationWeight(bone, 0);
  }
}

}  // namespace lf
