#include "platform/input/ActionButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(ActionButton)

void ActionButton::Reflect(Fields& f) { f.field("action", action); }

void ActionButton::Update() {
  auto* tc = gameObject().runtime().Get<TouchControls>();
  if (tc && tc->GetButtonDown(action)) UISystem::PressButton(&gameObject());
}

}  // namespace lf::platform
