#pragma once
// What the autopilot's hands do in one frame, written into the touch
// controls the way a player's fingers would be: the move stick, the look
// drag, the interact and sprint buttons. Nothing else of the game is
// touched.
#include "platform/core/Math.h"

namespace lf::platform {
class TouchControls;
}

namespace lf {

struct PilotInput {
  platform::Vec2 move{0, 0};  // "Joystick": x right, y forward
  platform::Vec2 look{0, 0};  // "Touchpad": this frame's turn, in the controls' units
  bool interact = false;
  bool sprint = false;
  bool crouch = false;        // a tap of "CrouchBtn"

  // Holds this frame's intent on the controls; what is not asked for is let go.
  void ApplyTo(platform::TouchControls& controls, bool& crouchHeld) const;
  // Lets go of everything.
  static void Release(platform::TouchControls& controls);
};

}  // namespace lf
