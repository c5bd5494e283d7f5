/*
 * Each update polls the touch controls for the action and, when it has just gone down, presses
 * this object's button if a hit test at its centre finds that button.
 */
#include "platform/input/ActionButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(ActionButton)

void ActionButton::Reflect(Fields& f) { LF_FIELD(f, action); }

bool ActionButton::Reachable() const {
  Runtime& rt = gameObject().runtime();
  auto* ui = rt.Get<UISystem>();
  auto* rect = GetComponent<RectTransform>();
  auto* button = GetComponent<Button>();
  // With no interface, rect or button the hit test cannot be made, so the press is left to
  // PressButton.
  if (!ui || !rect || !button) return true;
  const Rect r = rect->ScreenRect();
  return ui->HandlerAt(rt, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == button;
}

void ActionButton::Update() {
  auto* tc = gameObject().runtime().Get<TouchControls>();
  if (!tc || !tc->GetButtonDown(action) || !Reachable()) return;
  UISystem::PressButton(&gameObject());
}

}  // namespace lf::platform
