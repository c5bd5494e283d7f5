#pragma once
// The look area: a drag over it adds to the control's per-frame axis,
// canvas units of drag / 100 times `sensitivity` (x right, y up).
#include "platform/input/OnScreenControl.h"

namespace lf::platform {

template <class T>
class MethodTable;

class Touchpad : public OnScreenControl {
  LF_COMPONENT(Touchpad)
 public:
  Touchpad() { controlName = "Touchpad"; }

  float sensitivity = 1;
  // Canvas units of drag per unit of look.
  float unitsPerLook = 100;

  void Reflect(Fields& f) override;
  static void Methods(MethodTable<Touchpad>& m);
  void SetSensitivity(float s) { sensitivity = s; }

  void OnPointerDrag(const PointerEvent& e) override;
  bool IsViewSurface() const override { return true; }
};

}  // namespace lf::platform
