#include "platform/ui/ButtonFocus.h"

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

namespace {

Vec2 Centre(const Button& b) {
  const auto* rect = b.GetComponent<RectTransform>();
  if (!rect) return {0, 0};
  const Rect r = rect->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

bool ButtonFocus::Reachable(Runtime& rt, Button& button) const {
  if (!button.isActiveAndEnabled() || !button.interactable || !button.GetComponent<RectTransform>()) return false;
  return ui_.HandlerAt(rt, Centre(button)) == &button;
}

std::vector<Button*> ButtonFocus::Candidates(Runtime& rt, FocusPanel& panel) const {
  std::vector<GameObject*> objects;
  UISystem::InDrawingOrder(panel.gameObject(), objects);
  std::vector<Button*> out;
  for (GameObject* o : objects)
    if (Button* b = o->GetComponent<Button>(); b && Reachable(rt, *b)) out.push_back(b);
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

Button* ButtonFocus::Focused(Runtime& rt) {
  FocusPanel* panel = ActivePanel(rt);
  if (!panel) {
    panel_.reset();
    focused_.reset();
    return nullptr;
  }
  const std::vector<Button*> candidates = Candidates(rt, *panel);
  const bool opened = panel_.get() != panel;
  panel_ = panel;
  Button* current = focused_.get();
  if (opened || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
    Button* fallback = panel->defaultButton.get();
    if (std::find(candidates.begin(), candidates.end(), fallback) == candidates.end()) fallback = candidates.front();
    focused_ = fallback;
  }
  return focused_.get();
}

bool ButtonFocus::Move(Runtime& rt, Vec2 direction) {
  Button* from = Focused(rt);
  if (!from || glm::length(direction) < 1e-6f) return from != nullptr;
  const Vec2 d = glm::normalize(direction);
  const Vec2 origin = Centre(*from);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : Candidates(rt, *panel_)) {
    if (b == from) continue;
    const Vec2 v = Centre(*b) - origin;
    const float along = glm::dot(v, d);
    if (along <= 1) continue;  // not that way
    // Nearest along the direction, with sideways offset counting double,
    // so the button straight ahead wins over a closer one off to the side.
    const float across = std::abs(v.x * d.y - v.y * d.x);
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focused_ = best;
  return true;
}

bool ButtonFocus::Submit(Runtime& rt) {
  Button* b = Focused(rt);
  if (!b) return false;
  b->Click();
  return true;
}

bool ButtonFocus::Set(Runtime& rt, Button* button) {
  if (!Focused(rt) || !button) return false;
  const std::vector<Button*> candidates = Candidates(rt, *panel_);
  if (std::find(candidates.begin(), candidates.end(), button) == candidates.end()) return false;
  focused_ = button;
  return true;
}

}  // namespace lf::platform
