#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Dragging
// over it sets the value; the fill rectangle's right anchor and the
// handle's anchors follow the value. Every change of the value runs
// onValueChanged with the new value as its argument.
//
// Keys and the gamepad reach sliders through focus: the slider last pressed
// (or picked with up and down) is focused, and left and right step it.
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

namespace lf::platform {

template <class T>
class MethodTable;

class RectTransform;
class Runtime;

class Slider : public Behaviour, public PointerHandler {
  LF_COMPONENT(Slider)
 public:
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  float keyStep = 0;  // a left/right step; 0: a twentieth of the range (1 for whole numbers)
  SceneEvent onValueChanged;
  Ref<RectTransform> fillRect;    // optional
  Ref<RectTransform> handleRect;  // optional

  void Reflect(Fields& f) override;
  static void Methods(MethodTable<Slider>& m);

  // Clamped to the range (and rounded with wholeNumbers); runs
  // onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float GetValue() const { return value; }
  // 0..1 along the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // One key step up (+1) or down (-1) the range.
  void Step(int direction);
  float stepSize() const;

  // The focused slider, if it is still live, shown and interactable.
  static Slider* Focused();
  // The same, and only while a pointer could reach it in `rt` (no panel
  // drawn over it), so keys never move a slider the player cannot see.
  static Slider* Focused(Runtime& rt);
  bool Reachable(Runtime& rt) const;
  void Focus();
  // Gives up the focus if this slider holds it.
  void Unfocus();
  bool focused() const { return Focused() == this; }
  // Focus the next slider below (+1) or above (-1) the focused one, among
  // the shown, reachable ones in `rt`; the first when none is focused.
  static void MoveFocus(Runtime& rt, int direction);

  bool AcceptsPointer() const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;

  // Moves the fill and handle to the value.
  void UpdateVisuals();

 protected:
  void Awake() override;
  void Start() override;

 private:
  float Constrained(float v) const;
  void DragTo(const PointerEvent& e);

  static inline Ref<Slider> focused_;
};

}  // namespace lf::platform
