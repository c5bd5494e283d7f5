/*
 * Blends an object between two poses, one step per Update. Open, Close and Toggle only record a
 * start pose and a direction in MoveTo; Update does the moving until the time is up.
 */
#include "items/Mover.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf {

LF_REGISTER_COMPONENT(Mover)

void Mover::Reflect(platform::Fields& f) {
  LF_FIELD(f, openOffset);
  LF_FIELD(f, openRotation);
  LF_FIELD(f, duration);
  LF_FIELD(f, isOpen);
}

void Mover::Methods(platform::MethodTable<Mover>& m) {
  m.add("Open", &Mover::Open);
  m.add("Close", &Mover::Close);
  m.add("Toggle", &Mover::Toggle);
}

void Mover::Awake() { CaptureClosedPose(); }

void Mover::CaptureClosedPose() {
  // Captured once only, or a later call would take an opened pose for the closed one.
  if (posed_) return;
  posed_ = true;
  closedPosition_ = transform().localPosition();
  closedRotation_ = transform().localRotation();
}

void Mover::Open() { MoveTo(true); }
void Mover::Close() { MoveTo(false); }
void Mover::Toggle() { MoveTo(!isOpen); }

void Mover::MoveTo(bool open) {
  // A call may come before the object was ever active.
  CaptureClosedPose();
  isOpen = open;
  // Starting from the current pose lets a reversal halfway turn back without a jump.
  fromPosition_ = transform().localPosition();
  fromRotation_ = transform().localRotation();
  elapsed_ = 0;
  moving_ = true;
}

void Mover::Update() {
  if (!moving_) return;
  elapsed_ += gameObject().runtime().time().deltaTime;
  // A zero or negative duration finishes in the first Update and avoids the division.
  const float t = duration > 0 ? platform::Clamp01(elapsed_ / duration) : 1.0f;
  // Smoothstep: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
  const float eased = t * t * (3 - 2 * t);
  const platform::Vec3 toPosition = isOpen ? closedPosition_ + openOffset : closedPosition_;
  const platform::Quat toRotation =
      isOpen ? closedRotation_ * platform::QuatFromEuler(openRotation) : closedRotation_;
  transform().SetLocalPosition(platform::Lerp(fromPosition_, toPosition, eased));
  transform().SetLocalRotation(glm::slerp(fromRotation_, toRotation, eased));
  if (t >= 1) moving_ = false;
}

}  // namespace lf
