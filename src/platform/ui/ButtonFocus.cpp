#include "platform/ui/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

namespace {

Vec2 Centre(const Behaviour& c) {
  const auto* rect = c.GetComponent<RectTransform>();
  if (!rect) return {0, 0};
  const Rect r = rect->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The control on `o` keys can reach: its Button, else its Slider.
Behaviour* ControlOn(GameObject& o) {
  if (Button* b = o.GetComponent<Button>()) return b;
  return o.GetComponent<Slider>();
}

bool Contains(const std::vector<Behaviour*>& list, const Behaviour* c) {
  return c && std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

bool ButtonFocus::Reachable(Runtime& rt, Behaviour& control) const {
  auto* handler = dynamic_cast<PointerHandler*>(&control);
  if (!handler || !handler->AcceptsPointer() || !control.GetComponent<RectTransform>()) return false;
  return ui_.HandlerAt(rt, Centre(control)) == handler;
}

std::vector<Behaviour*> ButtonFocus::Candidates(Runtime& rt, FocusPanel& panel) const {
  std::vector<GameObject*> objects;
  UISystem::InDrawingOrder(panel.gameObject(), objects);
  std::vector<Behaviour*> out;
  for (GameObject* o : objects)
    if (Behaviour* c = ControlOn(*o); c && Reachable(rt, *c)) out.push_back(c);
  return out;
}

FocusPanel* ButtonFocus::ActivePanel(Runtime& rt) const {
  FocusPanel* top = nullptr;
  std::vector<GameObject*> objects;
  for (Canvas* canvas : ui_.Canvases(rt)) {
    objects.clear();
    UISystem::InDrawingOrder(canvas->gameObject(), objects);
    for (GameObject* o : objects)
      if (FocusPanel* p = o->GetComponent<FocusPanel>(); p && p->isActiveAndEnabled() && !Candidates(rt, *p).empty())
        top = p;
  }
  return top;
}

Behaviour* ButtonFocus::FocusedControl(Runtime& rt) {
  FocusPanel* panel = ActivePanel(rt);
  if (!panel) {
    panel_.reset();
    focused_.reset();
    return nullptr;
  }
  const std::vector<Behaviour*> candidates = Candidates(rt, *panel);
  const bool opened = panel_.get() != panel;
  panel_ = panel;
  if (opened || !Contains(candidates, focused_.get())) {
    Behaviour* fallback = panel->defaultButton.get();
    if (!Contains(candidates, fallback)) fallback = candidates.front();
    focused_ = fallback;
    // A slider of the panel focused the last time it was open gives up its larger handle.
    if (Slider* was = Slider::Focused(); was && was != fallback && Contains(candidates, was)) was->Unfocus();
  }
  return focused_.get();
}

Button* ButtonFocus::Focused(Runtime& rt) { return dynamic_cast<Button*>(FocusedControl(rt)); }

void ButtonFocus::FocusOn(Behaviour* control) {
  auto* before = dynamic_cast<Slider*>(focused_.get());
  focused_ = control;
  if (auto* slider = dynamic_cast<Slider*>(control)) slider->Focus();
  else if (before) before->Unfocus();
}

bool ButtonFocus::Move(Runtime& rt, Vec2 direction) {
  Behaviour* from = FocusedControl(rt);
  if (!from || glm::length(direction) < 1e-6f) return from != nullptr;
  const Vec2 d = glm::normalize(direction);
  if (auto* slider = dynamic_cast<Slider*>(from); slider && std::abs(d.x) > std::abs(d.y)) {
    FocusOn(slider);
    slider->Step(d.x > 0 ? 1 : -1);
    return true;
  }
  const Vec2 origin = Centre(*from);
  // Nearest along the direction, with sideways offset counting double, so
  // the control straight ahead wins over a closer one off to the side; and
  // first among those within about 27 degrees of the direction (sideways at
  // most half as far as ahead), so left and right along a row stay in the
  // row rather than climb to a closer button of the row above.
  Behaviour* best[2] = {nullptr, nullptr};  // within that angle, anywhere that way
  float bestScore[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  for (Behaviour* c : Candidates(rt, *panel_)) {
    if (c == from) continue;
    const Vec2 v = Centre(*c) - origin;
    const float along = glm::dot(v, d);
    if (along <= 1) continue;  // not that way
    const float across = std::abs(v.x * d.y - v.y * d.x);
    const float score = along + 2 * across;
    for (int k = 2 * across <= along ? 0 : 1; k < 2; ++k)
      if (score < bestScore[k]) {
        bestScore[k] = score;
        best[k] = c;
      }
  }
  if (Behaviour* to = best[0] ? best[0] : best[1]) FocusOn(to);
  return true;
}

bool ButtonFocus::Submit(Runtime& rt) {
  Behaviour* c = FocusedControl(rt);
  if (!c) return false;
  if (auto* b = dynamic_cast<Button*>(c)) b->Click();
  return true;
}

bool ButtonFocus::Cancel(Runtime& rt) {
  if (!FocusedControl(rt)) return false;
  Button* cancel = panel_->cancelButton.get();
  if (!cancel || !Reachable(rt, *cancel)) return false;
  cancel->Click();
  return true;
}

bool ButtonFocus::Set(Runtime& rt, Behaviour* control) {
  if (!FocusedControl(rt) || !control) return false;
  if (!Contains(Candidates(rt, *panel_), control)) return false;
  FocusOn(control);
  return true;
}

}  // namespace lf::platform
