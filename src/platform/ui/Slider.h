#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Dragging
// over it sets the value; the fill rectangle's right anchor and the
// handle's anchors follow the value. Every change of the value runs
// onValueChanged with the new value as its argument.
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"

namespace lf::platform {

template <class T>
class MethodTable;

class RectTransform;

class Slider : public Behaviour, public PointerHandler {
  LF_COMPONENT(Slider)
 public:
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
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
};

}  // namespace lf::platform
