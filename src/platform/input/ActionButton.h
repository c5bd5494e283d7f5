#pragma once
// Binds a named action of the touch controls to the Button on this object:
// when the action goes down ("Pause" from Esc or the gamepad's Start), the
// button is clicked as a tap on its centre would click it: only when it is
// active, interactable and not covered (so Esc reaches the resume button of
// an open pause panel, not the pause button under it).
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

 private:
  bool Reachable() const;
};

}  // namespace lf::platform
