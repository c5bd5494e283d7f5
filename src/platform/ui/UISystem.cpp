/*
 * Runs the UI for a frame: sizes the canvases, lists what is shown, draws it and sends pointers to
 * widgets. EndFrame takes the screen size from the renderer, then lays out, then draws, since
 * rectangles and tints must be current before they are read. Drawing goes through a cached list of
 * graphics per root canvas, which is filtered and sorted each frame and also hashed to tell
 * whether the picture changed. Pointer events go the other way: PointerDown finds a handler from
 * the topmost object down and stores it in captures_, and later moves and releases go to that
 * handler wherever the pointer is. Keyboard focus is delegated to ButtonFocus; this class keeps
 * only whether its ring shows.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"

namespace lf::platform {

namespace {

void Collect(GameObject& o, std::vector<GameObject*>& out) { UISystem::InDrawingOrder(o, out); }

// The right and bottom edges are outside, so a point on the border shared by two adjacent
// rectangles hits only one.
bool Contains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// An enabled graphic with raycastTarget counts even without a handler, which lets a plain image
// shield what lies behind it.
bool IsPointerTarget(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const PointerHandler*>(c.get())) return true;
  }
  return false;
}

// The handler a press on `hit` goes to: the first enabled one on it or
// above it; null when that one refuses (a button that is not interactable).
PointerHandler* HandlerFor(GameObject& hit, Component** owner) {
  // Climbs from the hit object, so a press on a button's label reaches the button. The root
  // canvas's own components are still checked before the climb stops there.
  for (GameObject* o = &hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
        if (!h->AcceptsPointer()) return nullptr;
        if (owner) *owner = c.get();
        return h;
      }
    }
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRoot()) break;
  }
  return nullptr;
}

}  // namespace

void UISystem::InDrawingOrder(GameObject& o, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree, so its children are not visited.
  if (!o.activeInHierarchy()) return;
  out.push_back(&o);
  for (const auto& c : o.children()) InDrawingOrder(*c, out);
}

UISystem::UISystem(Renderer* renderer) : renderer_(renderer), focus_(std::make_unique<ButtonFocus>(*this)) {}
// Defined here because the unique_ptr members need the complete ButtonFocus and UiPainter, which
// the header only declares.
UISystem::~UISystem() = default;

void UISystem::SetScreenSize(Vec2 pixels) {
  // A target of zero size is ignored and the last good size kept, as scales and the focus ring are
  // derived from it.
  if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

std::vector<Canvas*> UISystem::Canvases(Runtime& rt) const {
  std::vector<Canvas*> out;
  for (Canvas* c : rt.FindAll<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order FindAll gave them. CollectDrawn
  // sorts the same way, which keeps hit testing in step with drawing.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// Canvases come first, since rectangles depend on their screen size. PointerDown calls this too,
// so it can run more than once per frame.
void UISystem::Layout(Runtime& rt) {
  for (Canvas* c : rt.FindAll<Canvas>()) c->SetScreenSize(screen_);
  for (Button* b : rt.FindAll<Button>())
    if (Graphic* g = b->target()) g->tint = b->CurrentTint();
  for (Slider* s : rt.FindAll<Slider>()) s->UpdateVisuals();
}

void UISystem::RefreshDrawables(Runtime& rt) {
  // The list holds raw pointers to graphics and rectangles. They stay usable only because adding
  // or removing an object or component changes the structure version and forces a new list.
  if (drawablesAt_ == rt.structureVersion()) return;
  drawablesAt_ = rt.structureVersion();
  drawables_.clear();
  // Parents before children, earlier siblings before later ones, each
  // object's graphics in the order of its components.
  const auto gather = [](auto& self, GameObject& o, std::vector<Drawable>& out) -> void {
    // An object without a RectTransform adds nothing itself, but its children are still visited.
    if (const auto* rect = o.GetComponent<RectTransform>())
      for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) out.push_back({image, rect, true});
        else if (auto* text = dynamic_cast<Text*>(c.get())) out.push_back({text, rect, false});
      }
    for (const auto& child : o.children()) self(self, *child, out);
  };
  for (Canvas* c : rt.FindAll<Canvas>()) {
    // Graphics under a nested canvas are gathered by its root, so listing the nested one as well
    // would draw them twice.
    if (!c->isRoot()) continue;
    drawables_.push_back({Ref<Canvas>(c), {}});
    gather(gather, c->gameObject(), drawables_.back().items);
  }
}

void UISystem::CollectDrawn(Runtime& rt, std::vector<DrawItem>& out) {
  out.clear();
  RefreshDrawables(rt);
  shown_.clear();
  // Active state, enabling and sortingOrder are read here each frame and not cached, because they
  // can change without a new structure version. shown_ points into drawables_ and holds only until
  // the next refresh.
  for (const CanvasDrawables& d : drawables_)
    if (Canvas* c = d.canvas.get(); c && c->isActiveAndEnabled()) shown_.push_back(&d);
  std::stable_sort(shown_.begin(), shown_.end(), [](const CanvasDrawables* a, const CanvasDrawables* b) {
    return a->canvas->sortingOrder < b->canvas->sortingOrder;
  });
  for (const CanvasDrawables* d : shown_) {
    const float scale = d->canvas->scaleFactor();
    for (const Drawable& item : d->items)
      if (item.graphic->isActiveAndEnabled()) out.push_back({item.graphic, item.rect->ScreenRect(), scale, item.image});
  }
}

namespace {

// FNV-1a over the bytes of each value folded in.
struct PictureHash {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

}  // namespace

// Folds what affects the drawn picture into one number and compares it with the last call's. A new
// property of Image or Text that alters its look has to be added here, or changing it alone will
// not set pictureChanged_.
void UISystem::NotePicture(const std::vector<DrawItem>& drawn, const Behaviour* focused) {
  PictureHash hash;
  hash.Add(screen_);
  for (const DrawItem& d : drawn) {
    hash.Add(d.graphic);
    hash.Add(d.screen);
    hash.Add(d.scale);
    hash.Add(d.graphic->EffectiveColor());
    if (d.image) {
      const auto& image = static_cast<const Image&>(*d.graphic);
      hash.Add(image.sprite.get());
      hash.Add(image.imageType);
      hash.Add(image.pixelsPerUnitMultiplier);
      hash.Add(image.fillMethod);
      hash.Add(image.fillAmount);
      hash.Add(image.fillOrigin);
      hash.Add(image.fillStartAngle);
      hash.Add(image.fillClockwise);
      hash.Add(image.preserveAspect);
    } else {
      const auto& text = static_cast<const Text&>(*d.graphic);
      // The characters are hashed first, since the raw bytes of a std::string hold a pointer and
      // sizes rather than the text.
      hash.Add(std::hash<std::string>{}(text.text));
      hash.Add(text.fontSize);
      hash.Add(text.alignment);
      hash.Add(text.bold);
      hash.Add(text.richText);
      hash.Add(text.wrap);
      hash.Add(text.bestFit);
      hash.Add(text.minFontSize);
      hash.Add(text.lineSpacing);
    }
  }
  // The focus ring goes with the focused control.
  hash.Add(focused);
  if (const auto* rect = focused ? focused->GetComponent<RectTransform>() : nullptr) hash.Add(rect->ScreenRect());
  // The first call has nothing to compare with and reports a change.
  pictureChanged_ = !pictureKnown_ || hash.h != picture_;
  pictureKnown_ = true;
  picture_ = hash.h;
}

void UISystem::Draw(Runtime& rt, Renderer& renderer) {
  // The painter keeps textures made with one renderer, so a different renderer needs a new
  // painter.
  if (!painter_ || &painter_->renderer() != &renderer) painter_ = std::make_unique<UiPainter>(renderer);
  CollectDrawn(rt, drawn_);
  const Behaviour* focused = focusVisible_ ? focus_->FocusedControl(rt) : nullptr;
  NotePicture(drawn_, focused);
  for (const DrawItem& d : drawn_) {
    if (d.image) painter_->DrawImage(static_cast<const Image&>(*d.graphic), d.screen, d.scale);
    else painter_->DrawText(static_cast<const Text&>(*d.graphic), d.screen, d.scale);
  }
  // Last, so that no canvas covers the ring.
  DrawFocusRing(renderer, focused);
}

// A frame just outside the focused control, over everything.
void UISystem::DrawFocusRing(Renderer& renderer, const Behaviour* b) {
  const auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // The ring scales with screen height: at 1080 the gap and thickness are 6 pixels each, at 2160
  // they are 12, and from 540 down they stay at 3. At 1080 a 100 by 40 control gets a 124 by 64
  // frame.
  const float k = std::max(screen_.y / 1080.0f, 0.5f);
  const float gap = 6 * k, t = 6 * k;
  const Rect r = rect->ScreenRect();
  const float x0 = r.x - gap - t, y0 = r.y - gap - t, w = r.width + 2 * (gap + t), h = r.height + 2 * (gap + t);
  renderer.DrawQuad({x0, y0, w, t}, focusColor);
  renderer.DrawQuad({x0, y0 + h - t, w, t}, focusColor);
  // The side bars leave out the corners already covered by the top and bottom bars, so a
  // translucent focusColor does not blend twice there.
  renderer.DrawQuad({x0, y0 + t, t, h - 2 * t}, focusColor);
  renderer.DrawQuad({x0 + w - t, y0 + t, t, h - 2 * t}, focusColor);
}

// A successful move or submit also turns the ring on, so it reappears when keys are used after a
// touch had hidden it.
bool UISystem::NavigateFocus(Runtime& rt, Vec2 direction) {
  if (!focus_->Move(rt, direction)) return false;
  focusVisible_ = true;
  return true;
}

bool UISystem::SubmitFocus(Runtime& rt) {
  if (!focus_->Submit(rt)) return false;
  focusVisible_ = true;
  return true;
}

bool UISystem::CancelFocus(Runtime& rt) { return focus_->Cancel(rt); }

bool UISystem::FocusPanelOpen(Runtime& rt) const { return focus_->ActivePanel(rt) != nullptr; }

Button* UISystem::FocusedButton(Runtime& rt) { return focus_->Focused(rt); }

Behaviour* UISystem::FocusedControl(Runtime& rt) { return focus_->FocusedControl(rt); }

bool UISystem::SetFocus(Runtime& rt, Behaviour* control) { return focus_->Set(rt, control); }

PointerHandler* UISystem::HandlerAt(Runtime& rt, Vec2 screen, Component** owner) const {
  auto canvases = Canvases(rt);
  std::vector<GameObject*> objects;
  // Both loops run backwards through drawing order, so the object drawn last is tested first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    objects.clear();
    Collect((*it)->gameObject(), objects);
    for (auto o = objects.rbegin(); o != objects.rend(); ++o) {
      const auto* rect = (*o)->GetComponent<RectTransform>();
      if (!rect || !IsPointerTarget(**o) || !CanvasGroup::BlocksRaycastsAt(**o)) continue;
      if (!Contains(rect->ScreenRect(), screen)) continue;
      // The topmost target under the point ends the search even when HandlerFor returns null;
      // nothing behind it gets the press. An object whose CanvasGroup does not block raycasts was
      // skipped above and lets the press through.
      return HandlerFor(**o, owner);
    }
  }
  return nullptr;
}

PointerHandler* UISystem::HandlerAt(Runtime& rt, Vec2 screen) const { return HandlerAt(rt, screen, nullptr); }

bool UISystem::PointerOverControl(Runtime& rt, Vec2 screen) const {
  const PointerHandler* h = HandlerAt(rt, screen);
  return h && !h->IsViewSurface();
}

Button* UISystem::ButtonAt(Runtime& rt, Vec2 screen) const { return dynamic_cast<Button*>(HandlerAt(rt, screen)); }

// Converts screen pixels with y down to canvas units with y up. With a scale of 2 and a height of
// 1080, a screen y of 100 becomes (1080 - 100) / 2 = 490, and moving down 10 pixels gives a canvas
// delta of -5. Without an owner or canvas the scale is 1.
PointerEvent UISystem::MakeEvent(const Capture& c, int pointerId, Vec2 screen) const {
  PointerEvent e;
  e.pointerId = pointerId;
  e.screen = screen;
  e.screenDelta = screen - c.last;
  float k = 1, height = screen_.y;
  if (Component* owner = c.handler.get())
    if (const Canvas* canvas = Canvas::RootOf(owner->gameObject())) {
      k = canvas->scaleFactor();
      height = canvas->screenSize().y;
    }
  e.canvas = {screen.x / k, (height - screen.y) / k};
  e.canvasDelta = {e.screenDelta.x / k, -e.screenDelta.y / k};
  return e;
}

bool UISystem::PointerDown(Runtime& rt, int pointerId, Vec2 screen) {
  // A second press with an id still held first releases the old one, so its handler is not left
  // pressed.
  if (captures_.count(pointerId)) PointerUp(rt, pointerId, screen);
  Layout(rt);  // the rectangles as the pointer sees them now
  Component* owner = nullptr;
  PointerHandler* h = HandlerAt(rt, screen, &owner);
  if (!h || !owner) return false;
  Capture c{Ref<Component>(owner), h, screen};
  // Stored before the handler runs, so captured() is already true inside OnPointerDown. The event
  // is built from the local copy and does not depend on the map entry.
  captures_[pointerId] = c;
  h->OnPointerDown(MakeEvent(c, pointerId, screen));
  return true;
}

void UISystem::PointerMove(Runtime&, int pointerId, Vec2 screen) {
  auto it = captures_.find(pointerId);
  if (it == captures_.end()) return;
  Capture& c = it->second;
  // The Ref is tested before the raw target is used: target points into that component and dangles
  // once it is destroyed. A handler that is alive but refuses pointers now is told its press was
  // cancelled.
  if (!c.handler || !c.target->AcceptsPointer()) {
    if (c.handler) c.target->OnPointerCancel();
    captures_.erase(it);
    return;
  }
  // The delta is measured from c.last, so the event must be made before c.last moves on.
  const PointerEvent e = MakeEvent(c, pointerId, screen);
  c.last = screen;
  c.target->OnPointerDrag(e);
}

void UISystem::PointerUp(Runtime&, int pointerId, Vec2 screen) {
  auto it = captures_.find(pointerId);
  if (it == captures_.end()) return;
  // The entry is copied and removed before the callback, so the handler sees the pointer as
  // released and may change captures_ freely.
  const Capture c = it->second;
  captures_.erase(it);
  if (!c.handler) return;
  // Tells the handler whether the release was over its own rectangle. Other widgets on top are not
  // considered, and without a RectTransform it is false.
  bool inside = false;
  if (const auto* rect = c.handler->GetComponent<RectTransform>()) inside = Contains(rect->ScreenRect(), screen);
  c.target->OnPointerUp(MakeEvent(c, pointerId, screen), inside);
}

void UISystem::CancelPointers() {
  // The captures are moved out first, so a callback that starts or cancels a pointer does not
  // disturb this loop.
  auto held = std::move(captures_);
  captures_.clear();
  for (auto& [id, c] : held)
    if (c.handler) c.target->OnPointerCancel();
}

// Clicks without any pointer or hit test, so a button covered by another widget can still be
// pressed. reason is written only on failure.
bool UISystem::PressButton(GameObject* object, std::string* reason) {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (!object || !object->alive()) return fail("no such object");
  if (!object->activeInHierarchy()) return fail("the object is not active");
  Button* button = object->GetComponent<Button>();
  if (!button) return fail("the object has no Button");
  if (!button->enabled()) return fail("its Button is disabled");
  if (!button->interactable) return fail("its Button is not interactable");
  return button->Click() || fail("its Button did not click");
}

// Drops captures whose handler has gone or stopped accepting pointers, even if the pointer itself
// does not move.
void UISystem::BeginFrame(Runtime&) {
  for (auto it = captures_.begin(); it != captures_.end();) {
    Capture& c = it->second;
    if (c.handler && c.target->AcceptsPointer()) {
      ++it;
      continue;
    }
    if (c.handler) c.target->OnPointerCancel();
    it = captures_.erase(it);
  }
}

void UISystem::EndFrame(Runtime& rt) {
  // The renderer given to this object wins over the runtime's service.
  Renderer* r = renderer_ ? renderer_ : rt.Get<Renderer>();
  if (r) SetScreenSize(Vec2(float(r->targetWidth()), float(r->targetHeight())));
  Layout(rt);
  if (r) {
    Draw(rt, *r);
  } else if (watchPicture) {
    CollectDrawn(rt, drawn_);
    NotePicture(drawn_, focusVisible_ ? focus_->FocusedControl(rt) : nullptr);
  }
}

void UISystem::SceneUnloading(Runtime&) { CancelPointers(); }

}  // namespace lf::platform
