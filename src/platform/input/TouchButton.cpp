/*
 * Holds a named button of the touch service from pointer down until pointer up, cancel or disable;
 * the last three share Release.
 */
#include "platform/input/TouchButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/TouchControls.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(TouchButton)

void TouchButton::Reflect(Fields& f) { LF_FIELD(f, controlName); }

void TouchButton::OnPointerDown(const PointerEvent& e) {
  pointer_ = e.pointerId;
  if (auto* tc = controls()) tc->SetButton(controlName, true, sourceId());
}

void TouchButton::Release() {
  // Makes a repeated release harmless, such as a disable after the finger was lifted.
  if (pointer_ < 0) return;
  pointer_ = -1;
  if (auto* tc = controls()) tc->SetButton(controlName, false, sourceId());
}

void TouchButton::OnPointerUp(const PointerEvent&, bool) { Release(); }
void TouchButton::OnPointerCancel() { Release(); }
void TouchButton::OnDisable() { Release(); }

}  // namespace lf::platform
