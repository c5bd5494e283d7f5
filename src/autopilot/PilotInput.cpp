#include "autopilot/PilotInput.h"

#include "platform/input/TouchControls.h"

namespace lf {

void PilotInput::ApplyTo(platform::TouchControls& controls, bool& crouchHeld) const {
  controls.SetAxis("Joystick", move);
  controls.SetAxis("Touchpad", look);
  controls.SetButton("Interact", interact);
  controls.SetButton("SprintBtn", sprint);
  // A tap: down for one frame, up the next, so two taps in a row still count twice.
  const bool press = crouch && !crouchHeld;
  controls.SetButton("CrouchBtn", press);
  crouchHeld = press;
}

void PilotInput::Release(platform::TouchControls& controls) {
  bool crouchHeld = false;
  PilotInput{}.ApplyTo(controls, crouchHeld);
}

}  // namespace lf
