/*
 * Turns drags over a touchpad into look input, queued in TouchControls under the control's name
 * for the next frame.
 */
#include "platform/input/Touchpad.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/TouchControls.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Touchpad)

void Touchpad::Reflect(Fields& f) {
  LF_FIELD(f, controlName);
  LF_FIELD(f, sensitivity);
  LF_FIELD(f, unitsPerLook);
}

void Touchpad::Methods(MethodTable<Touchpad>& m) { m.add("SetSensitivity", &Touchpad::SetSensitivity); }

void Touchpad::OnPointerDrag(const PointerEvent& e) {
  // Zero would divide by zero, and a negative value would reverse the look.
  if (unitsPerLook <= 0) return;
  if (auto* tc = controls()) tc->AddAxisDelta(controlName, e.canvasDelta / unitsPerLook * sensitivity);
}

}  // namespace lf::platform
