#pragma once
// The keyboard and gamepad focus over the controls of the open FocusPanel
// (its buttons and sliders): which control it is, moving it by direction on
// screen, pressing it, and the panel's way out. Owned by the UISystem,
// which routes navigation to it and draws the ring.
//
// On a focused slider, left and right step the slider instead of moving
// the focus; up and down leave it.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {

class Behaviour;
class Button;
class FocusPanel;
class Runtime;
class Slider;
class UISystem;

class ButtonFocus {
 public:
  explicit ButtonFocus(const UISystem& ui) : ui_(ui) {}

  // The open panel on top that has a control to reach, or null.
  FocusPanel* ActivePanel(Runtime& rt) const;
  // The focused control of that panel (its default when the panel has just
  // opened or the old focus went away): a Button or a Slider; null when no
  // panel is open.
  Behaviour* FocusedControl(Runtime& rt);
  // The focused control when it is a button.
  Button* Focused(Runtime& rt);
  // Moves the focus to the nearest control in `direction` (screen pixels,
  // y down), or steps the focused slider for left and right; stays put when
  // there is nothing that way. False when no panel is open.
  bool Move(Runtime& rt, Vec2 direction);
  // Presses the focused button (a focused slider takes the press and does
  // nothing); false when no panel is open.
  bool Submit(Runtime& rt);
  // Presses the open panel's cancelButton when it has one a tap could
  // reach; false otherwise, so the key can go on to its usual control.
  bool Cancel(Runtime& rt);
  // Focuses `control` (a Button or Slider) if it belongs to the open panel.
  bool Set(Runtime& rt, Behaviour* control);

 private:
  // Controls under `panel` a tap on their centre would reach, in scene order.
  std::vector<Behaviour*> Candidates(Runtime& rt, FocusPanel& panel) const;
  bool Reachable(Runtime& rt, Behaviour& control) const;
  // Moves the focus, keeping the sliders' own focus (their larger handle) with it.
  void FocusOn(Behaviour* control);

  const UISystem& ui_;
  Ref<FocusPanel> panel_;
  Ref<Behaviour> focused_;
};

}  // namespace lf::platform
