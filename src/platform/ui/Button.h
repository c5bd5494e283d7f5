#pragma once
// A button: a press released over it (or Click() from code) runs onClick.
// Tints its target graphic while pressed or not interactable. Plays no
// sound; the scene's calls do that.
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

namespace lf::platform {

template <class T>
class MethodTable;

class Graphic;

class Button : public Behaviour, public PointerHandler {
  LF_COMPONENT(Button)
 public:
  bool interactable = true;
  SceneEvent onClick;
  // Null: the Graphic on the button's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Reflect(Fields& f) override;
  static void Methods(MethodTable<Button>& m);

  // Runs onClick when the button is active, enabled and interactable.
  // Returns whether it ran.
  bool Click();
  void SetInteractable(bool on) { interactable = on; }
  bool IsInteractable() const { return interactable; }
  bool pressed() const { return pressedBy_ >= 0; }

  // The tint for the current state (normal, pressed, disabled).
  Color CurrentTint() const;
  // The graphic the tint goes to.
  Graphic* target() const;

  bool AcceptsPointer() const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnPointerCancel() override;

 protected:
  void OnDisable() override;

 private:
  mutable Ref<Graphic> ownGraphic_;  // the graphic on the button's own object
  void ClickFromScene() { Click(); }
  int pressedBy_ = -1;
};

}  // namespace lf::platform
