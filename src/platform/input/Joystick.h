#pragma once
// The on-screen movement stick: a press inside its rectangle takes hold;
// the knob follows the finger up to `radius` and the control's axis is the
// offset over the radius (x right, y up = forward). Switched off (the
// component disabled) it lets go, takes no touches and reports zero.
#include "platform/input/OnScreenControl.h"

namespace lf::platform {

class RectTransform;

class Joystick : public OnScreenControl {
  LF_COMPONENT(Joystick)
 public:
  Joystick() { controlName = "Joystick"; }

  float radius = 0;  // canvas units; 0: half the rectangle's width
  Ref<RectTransform> knob;

  void Reflect(Fields& f) override;

  Vec2 value() const { return value_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnPointerCancel() override;

 protected:
  void OnDisable() override;

 private:
  void MoveTo(const PointerEvent& e);
  void Release();
  float Radius() const;

  Vec2 value_{0, 0};
  bool holding_ = false;
};

}  // namespace lf::platform
