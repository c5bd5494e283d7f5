#pragma once
// A UI widget that feeds a named control of the TouchControls service
// (joystick, touchpad, touch button). The service asks these whether a
// control of a name is live, so a switched-off joystick stops all input
// of its name.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace lf::platform {

class TouchControls;

class OnScreenControl : public Behaviour, public PointerHandler {
 public:
  std::string controlName;

  bool AcceptsPointer() const override { return isActiveAndEnabled(); }
  const std::string& name() const { return controlName; }
  // The source this control feeds its name as (each control holds its own value).
  int sourceId() const { return static_cast<int>(id() & 0x3fffffff); }

 protected:
  // The service of the runtime this control lives in, or null.
  TouchControls* controls() const;
};

}  // namespace lf::platform
