#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Slider)

void Slider::Reflect(Fields& f) {
  f.field("interactable", interactable);
  f.field("minValue", minValue);
  f.field("maxValue", maxValue);
  f.field("wholeNumbers", wholeNumbers);
  f.field("value", value);
  f.field("onValueChanged", onValueChanged);
  f.field("fillRect", fillRect);
  f.field("handleRect", handleRect);
}

void Slider::Methods(MethodTable<Slider>& m) { m.add("SetValue", &Slider::SetValue); }

void Slider::Awake() { value = Constrained(value); }

void Slider::Start() { UpdateVisuals(); }

float Slider::Constrained(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke(MethodArg{value});
}

void Slider::SetValueWithoutNotify(float v) {
  value = Constrained(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (auto* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (auto* handle = handleRect.get()) {
    handle->anchorMin.x = t;
    handle->anchorMax.x = t;
  }
}

bool Slider::AcceptsPointer() const { return isActiveAndEnabled() && interactable; }

void Slider::OnPointerDown(const PointerEvent& e) { DragTo(e); }

void Slider::OnPointerDrag(const PointerEvent& e) { DragTo(e); }

void Slider::DragTo(const PointerEvent& e) {
  // The span the handle travels: the fill's parent (the fill area) if any.
  const RectTransform* area = nullptr;
  if (auto* fill = fillRect.get(); fill && fill->gameObject().parent())
    area = fill->gameObject().parent()->GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  const Rect r = area->rect();
  if (r.width <= 0) return;
  SetNormalizedValue((e.canvas.x - r.x) / r.width);
}

}  // namespace lf::platform
