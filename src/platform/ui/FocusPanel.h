#pragma once
// Marks a panel whose buttons the keyboard and gamepad reach: while it is
// open (active) and its buttons can be tapped, the arrow keys or d-pad move
// a visible focus between them, and Enter, Space or the gamepad's A press
// the focused one. A panel that just opened focuses `defaultButton` (the
// action a player expects: START, Continue, Resume, "No thanks"); without
// one, its first button.
//
// Sliders under the panel take the focus too: up and down reach them,
// left and right step them. Esc, the gamepad's B or Back press
// `cancelButton` (the panel's way out: Done, Close, "No thanks"), when the
// panel has one that can be tapped; a panel that must be answered has none.
//
// Of several open panels, the one drawn last (the one on top) has the focus.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf::platform {

class Button;

class FocusPanel : public Behaviour {
  LF_COMPONENT(FocusPanel)
 public:
  Ref<Button> defaultButton;
  Ref<Button> cancelButton;

  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
