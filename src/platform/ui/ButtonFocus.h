#pragma once
// The keyboard and gamepad focus over the buttons of the open FocusPanel:
// which button it is, moving it by direction on screen, and pressing it.
// Owned by the UISystem, which routes navigation to it and draws the ring.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {

class Button;
class FocusPanel;
class Runtime;
class UISystem;

class ButtonFocus {
 public:
  explicit ButtonFocus(const UISystem& ui) : ui_(ui) {}

  // The open panel on top that has a button to reach, or null.
  FocusPanel* ActivePanel(Runtime& rt) const;
  // The focused button of that panel (its default when the panel has just
  // opened or the old focus went away); null when no panel is open.
  Button* Focused(Runtime& rt);
  // Moves the focus to the nearest button in `direction` (screen pixels,
  // y down); stays put when there is none that way. False when no panel is
  // open.
  bool Move(Runtime& rt, Vec2 direction);
  // Presses the focused button; false when no panel is open.
  bool Submit(Runtime& rt);
  // Focuses `button` if it belongs to the open panel.
  bool Set(Runtime& rt, Button* button);

 private:
  // Buttons under `panel` a tap on their centre would press, in scene order.
  std::vector<Button*> Candidates(Runtime& rt, FocusPanel& panel) const;
  bool Reachable(Runtime& rt, Button& button) const;

  const UISystem& ui_;
  Ref<FocusPanel> panel_;
  Ref<Button> focused_;
};

}  // namespace lf::platform
