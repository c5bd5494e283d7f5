#pragma once
// Binds a named action of the touch controls to the Button on this object:
// when the action goes down ("Pause" from Esc or the gamepad's Start) and
// the button is active and interactable, the button is clicked.
#include <string>

#include "platform/core/Component.h"

namespace lf::platform {

class ActionButton : public Behaviour {
  LF_COMPONENT(ActionButton)
 public:
  std::string action = "Pause";

  void Reflect(Fields& f) override;

 protected:
  void Update() override;
};

}  // namespace lf::platform
