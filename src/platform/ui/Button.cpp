/*
 * Turns pointer events and code calls into onClick, and derives a tint from the same state.
 * pressedBy_ holds the id of the pressing pointer, or -1 for none; down sets it, and up, cancel
 * and disable clear it.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Button)

void Button::Reflect(Fields& f) {
  LF_FIELD(f, interactable);
  LF_FIELD(f, onClick);
  LF_FIELD(f, targetGraphic);
  LF_FIELD(f, normalColor);
  LF_FIELD(f, pressedColor);
  LF_FIELD(f, disabledColor);
}

void Button::Methods(MethodTable<Button>& m) {
  m.add("SetInteractable", &Button::SetInteractable);
  m.add("Click", &Button::ClickFromScene);
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

// Not interactable is tested first, so a button switched off in mid-press shows disabledColor, not
// pressedColor.
Color Button::CurrentTint() const {
  if (!interactable) return disabledColor;
  if (pressed()) return pressedColor;
  return normalColor;
}

Graphic* Button::target() const {
  if (auto* g = targetGraphic.get()) return g;
  // The tint is set every frame: the own graphic is looked up once, and again
  // only after it is gone.
  if (auto* g = ownGraphic_.get()) return g;
  ownGraphic_ = GetComponent<Graphic>();
  return ownGraphic_.get();
}

bool Button::AcceptsPointer() const { return isActiveAndEnabled() && interactable; }

void Button::OnPointerDown(const PointerEvent& e) { pressedBy_ = e.pointerId; }

void Button::OnPointerUp(const PointerEvent& e, bool inside) {
  if (e.pointerId != pressedBy_) return;
  // Cleared before Click, so whatever onClick runs already sees pressed() as false.
  pressedBy_ = -1;
  if (inside) Click();
}

void Button::OnPointerCancel() { pressedBy_ = -1; }

// Forgetting the press here means that releasing the pointer after a disable and re-enable does
// not click.
void Button::OnDisable() { pressedBy_ = -1; }

}  // namespace lf::platform
