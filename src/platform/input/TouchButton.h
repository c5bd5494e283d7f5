#pragma once
// An on-screen button of the touch controls: its control is held while a
// pointer that went down on it stays down.
#include "platform/input/OnScreenControl.h"

namespace lf::platform {

class TouchButton : public OnScreenControl {
  LF_COMPONENT(TouchButton)
 public:
  void Reflect(Fields& f) override;

  bool held() const { return pointer_ >= 0; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnPointerCancel() override;

 protected:
  void OnDisable() override;

 private:
  void Release();
  int pointer_ = -1;
};

}  // namespace lf::platform
