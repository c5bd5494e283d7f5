#pragma once
// A label that names the controls the player has in hand: it shows
// `keyboardText`, `gamepadText` or `touchText` after the last input came
// from the keyboard or mouse, a gamepad or a touch screen. An empty text
// for a device leaves the label as it is.
#include <string>

#include "platform/core/Component.h"

namespace lf::platform {

class DeviceText : public Behaviour {
  LF_COMPONENT(DeviceText)
 public:
  std::string keyboardText;
  std::string gamepadText;
  std::string touchText;

  void Reflect(Fields& f) override;

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace lf::platform
