/*
 * Pointer presses and drags become an axis value of length at most 1, reported to the touch
 * controls under controlName, with the knob moved to match. Letting go, cancelling or disabling
 * all end in Release, which centres both.
 */
#include "platform/input/Joystick.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/RectTransform.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Joystick)

void Joystick::Reflect(Fields& f) {
  LF_FIELD(f, controlName);
  LF_FIELD(f, radius);
  LF_FIELD(f, knob);
}

float Joystick::Radius() const {
  if (radius > 0) return radius;
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->rect().width * 0.5f : 0;
}

void Joystick::MoveTo(const PointerEvent& e) {
  const auto* rt = GetComponent<RectTransform>();
  const float r = Radius();
  if (!rt || r <= 0) return;
  const Rect rect = rt->rect();
  const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  Vec2 v = (e.canvas - centre) / r;
  const float len = glm::length(v);
  // Past the rim only the direction counts: at radius 50, an offset of (60, 80) gives (1.2, 1.6),
  // cut to (0.6, 0.8), and the knob sits at (30, 40).
  if (len > 1) v /= len;
  value_ = v;
  holding_ = true;
  if (auto* k = knob.get()) k->anchoredPosition = v * r;
  if (auto* tc = controls()) tc->SetAxis(controlName, v, sourceId());
}

void Joystick::Release() {
  const bool was = holding_;
  holding_ = false;
  value_ = {0, 0};
  if (auto* k = knob.get()) k->anchoredPosition = {0, 0};
  // The zero is sent only if the stick was held, so disabling an idle one reports no input.
  if (was)
    if (auto* tc = controls()) tc->SetAxis(controlName, value_, sourceId());
}

void Joystick::OnPointerDown(const PointerEvent& e) { MoveTo(e); }
void Joystick::OnPointerDrag(const PointerEvent& e) { MoveTo(e); }
void Joystick::OnPointerUp(const PointerEvent&, bool) { Release(); }
void Joystick::OnPointerCancel() { Release(); }
void Joystick::OnDisable() { Release(); }

}  // namespace lf::platform
