#include "platform/input/Touchpad.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/TouchControls.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Touchpad)

void Touchpad::Reflect(Fields& f) {
  f.field("controlName", controlName);
  f.field("sensitivity", sensitivity);
  f.field("unitsPerLook", unitsPerLook);
}

void Touchpad::Methods(MethodTable<Touchpad>& m) { m.add("SetSensitivity", &Touchpad::SetSensitivity); }

void Touchpad::OnPointerDrag(const PointerEvent& e) {
  if (unitsPerLook <= 0) return;
  if (auto* tc = controls()) tc->AddAxisDelta(controlName, e.canvasDelta / unitsPerLook * sensitivity);
}

}  // namespace lf::platform
