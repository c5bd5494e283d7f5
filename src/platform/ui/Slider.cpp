/*
 * Keeps a value within a range and moves a fill and a handle to match. Presses, drags and key
 * steps end in SetValue, which constrains the value, updates the visuals and then raises
 * onValueChanged if the result differs. Focus is one static reference shared by all sliders; a
 * focused slider can become disabled or hidden, so Focused checks it again on each query.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Slider)

void Slider::Reflect(Fields& f) {
  LF_FIELD(f, interactable);
  LF_FIELD(f, minValue);
  LF_FIELD(f, maxValue);
  LF_FIELD(f, wholeNumbers);
  LF_FIELD(f, keyStep);
  LF_FIELD(f, value);
  LF_FIELD(f, onValueChanged);
  LF_FIELD(f, fillRect);
  LF_FIELD(f, handleRect);
}

void Slider::Methods(MethodTable<Slider>& m) {
  m.add("SetValue", &Slider::SetValue);
  m.add("Step", &Slider::Step);
}

// The loaded value is constrained without raising an event.
void Slider::Awake() { value = Constrained(value); }

void Slider::Start() { UpdateVisuals(); }

float Slider::Constrained(float v) const {
  // The range may run either way, while std::clamp requires its lower bound not to exceed the
  // upper.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and both infinities fall to the lower bound, even positive infinity.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // The constrained value is compared, so dragging further past an end raises no more events.
  if (value != before) onValueChanged.Invoke(MethodArg{value});
}

void Slider::SetValueWithoutNotify(float v) {
  value = Constrained(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: from 10 to 0, the value 8 gives 0.2.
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
    // The focused slider's handle stands out, so keys and pads know what they move.
    const float scale = focused() ? 1.3f : 1.0f;
    handle->gameObject().transform().SetLocalScale({scale, scale, 1});
  }
}

float Slider::stepSize() const {
  if (keyStep > 0) return keyStep;
  return wholeNumbers ? 1.0f : std::fabs(maxValue - minValue) / 20;
}

void Slider::Step(int direction) {
  if (!AcceptsPointer() || direction == 0) return;
  // The last factor makes a positive direction move towards maxValue even in a reversed range:
  // from 10 to 0 with the default step of 0.5, 8 becomes 7.5.
  SetValue(value + (direction > 0 ? 1.0f : -1.0f) * stepSize() * (maxValue >= minValue ? 1.0f : -1.0f));
}

Slider* Slider::Focused() {
  Slider* s = focused_.get();
  return s && s->AcceptsPointer() ? s : nullptr;
}

Slider* Slider::Focused(Runtime& rt) {
  Slider* s = Focused();
  return s && s->Reachable(rt) ? s : nullptr;
}

bool Slider::Reachable(Runtime& rt) const {
  const auto* rect = GetComponent<RectTransform>();
  const UISystem* ui = rt.Get<UISystem>();
  if (!rect || !ui || !AcceptsPointer()) return false;
  const Rect r = rect->ScreenRect();
  // Only the centre is probed, so a slider covered there counts as unreachable even if its edges
  // show.
  return ui->HandlerAt(rt, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == this;
}

void Slider::Focus() {
  Slider* before = focused_.get();
  // The reference changes before either redraw because UpdateVisuals reads it to choose the
  // handle's scale; the former slider shrinks back and this one grows.
  focused_ = this;
  if (before && before != this) before->UpdateVisuals();
  UpdateVisuals();
}

void Slider::Unfocus() {
  if (focused_.get() != this) return;
  focused_.reset();
  UpdateVisuals();
}

void Slider::MoveFocus(Runtime& rt, int direction) {
  // Shown sliders from the top of the screen down.
  std::vector<Slider*> shown;
  for (Slider* s : rt.FindAll<Slider>())
    if (s->Reachable(rt)) shown.push_back(s);
  if (shown.empty()) return;
  // Screen y grows downward, so ascending order is top to bottom. The components exist because
  // Reachable refuses sliders without a RectTransform.
  std::stable_sort(shown.begin(), shown.end(), [](Slider* a, Slider* b) {
    return a->GetComponent<RectTransform>()->ScreenRect().y < b->GetComponent<RectTransform>()->ScreenRect().y;
  });
  auto it = std::find(shown.begin(), shown.end(), Focused(rt));
  // With no reachable slider focused, moving down enters at the top one and moving up at the
  // bottom one.
  if (it == shown.end()) {
    (direction > 0 ? shown.front() : shown.back())->Focus();
    return;
  }
  // Focus stops at the ends instead of wrapping round; the signed index lets 0 minus 1 be clamped
  // back to 0.
  const long i = std::clamp(long(it - shown.begin()) + (direction > 0 ? 1 : -1), 0L, long(shown.size()) - 1);
  shown[size_t(i)]->Focus();
}

bool Slider::AcceptsPointer() const { return isActiveAndEnabled() && interactable; }

void Slider::OnPointerDown(const PointerEvent& e) {
  Focus();
  DragTo(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) { DragTo(e); }

void Slider::DragTo(const PointerEvent& e) {
  // The span the handle travels: the fill's parent (the fill area) if any.
  const RectTransform* area = nullptr;
  // The fill's own rectangle would not serve as the measure, since its width changes with the
  // value.
  if (auto* fill = fillRect.get(); fill && fill->gameObject().parent())
    area = fill->gameObject().parent()->GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  const Rect r = area->rect();
  if (r.width <= 0) return;
  // A press at 150 on an area starting at 100 and 200 wide gives 0.25; positions beyond the edges
  // are clamped by SetNormalizedValue.
  SetNormalizedValue((e.canvas.x - r.x) / r.width);
}

}  // namespace lf::platform
