/*
 * Sets the padlock to the opposite of the button's state every frame, so code that locks or
 * unlocks the button need not tell it.
 */
#include "ui/ModeLock.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace lf {

LF_REGISTER_COMPONENT(ModeLock)

void ModeLock::Reflect(platform::Fields& f) {
  LF_FIELD(f, button);
  LF_FIELD(f, lock);
}

void ModeLock::LateUpdate() {
  const platform::Button* b = button ? button.get() : GetComponent<platform::Button>();
  if (b && lock) lock->SetActive(!b->IsInteractable());
}

}  // namespace lf
