/*
 * Resolves an element's rectangle in canvas units from its anchors, pivot, offset and size, and
 * converts it to screen pixels on request. rect() climbs through the parent layouts to the canvas
 * and recomputes only where the fields or the parent's rectangle differ from the last call. The
 * links upward are cached separately and looked up again when the runtime's structure version
 * changes. Both caches are mutable because const queries fill them.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(RectTransform)

namespace {

Rect CanvasRect(const Canvas* canvas) {
  if (!canvas) return {};
  const Vec2 s = canvas->size();
  return {0, 0, s.x, s.y};
}

bool IsRootCanvasObject(const GameObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  return c && c->isRoot();
}

}  // namespace

void RectTransform::Reflect(Fields& f) {
  LF_FIELD(f, anchorMin);
  LF_FIELD(f, anchorMax);
  LF_FIELD(f, pivot);
  LF_FIELD(f, anchoredPosition);
  LF_FIELD(f, sizeDelta);
}

const RectTransform::Above& RectTransform::above() const {
  const uint64_t version = gameObject().runtime().structureVersion();
  if (above_.version == version) return above_;
  const GameObject* parent = gameObject().parent();
  above_.canvas = Canvas::RootOf(gameObject());
  above_.rootCanvas = IsRootCanvasObject(gameObject());
  // The root canvas object gets no parent layout even when it sits under one, which ends the climb
  // in rect() there.
  above_.parent = parent && !above_.rootCanvas ? parent->GetComponent<RectTransform>() : nullptr;
  above_.version = version;
  return above_;
}

Canvas* RectTransform::canvas() const { return above().canvas; }

Rect RectTransform::parentRect() const {
  const Above& a = above();
  return a.parent ? a.parent->rect() : CanvasRect(a.canvas);
}

Rect RectTransform::rect() const {
  const Above& a = above();
  // The root canvas object covers the whole canvas whatever its own anchors and size say.
  if (a.rootCanvas) return CanvasRect(a.canvas);
  const Rect p = a.parent ? a.parent->rect() : CanvasRect(a.canvas);
  Resolved& r = resolved_;
  // The parent's rectangle is resolved before this test, so a change higher up is noticed here
  // without any dirty flag.
  if (r.valid && r.anchorMin == anchorMin && r.anchorMax == anchorMax && r.pivot == pivot &&
      r.anchoredPosition == anchoredPosition && r.sizeDelta == sizeDelta && r.parent.x == p.x && r.parent.y == p.y &&
      r.parent.width == p.width && r.parent.height == p.height)
    return r.rect;
  // In a parent 400 wide at x 0, anchors 0.25 and 0.75 span 100 to 300. A sizeDelta.x of -20 gives
  // width 180, and with pivot 0.5 and no offset the left edge lands at 110.
  const Vec2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  const Vec2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 anchorPoint = lo + (hi - lo) * pivot;
  const Vec2 pivotAt = anchorPoint + anchoredPosition;
  const Vec2 corner = pivotAt - size * pivot;
  r = {true, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, p, {corner.x, corner.y, size.x, size.y}};
  return r.rect;
}

Rect RectTransform::ScreenRect() const {
  Rect r = rect();
  Vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
  // Each object's scale shrinks or grows its subtree about its own pivot,
  // up to the root canvas or the first object without a layout.
  for (const RectTransform* rt = this; rt;) {
    const Vec3 s = rt->transform().localScale();
    if (s.x != 1 || s.y != 1) {
      const Rect own = rt->rect();
      const Vec2 pivotAt{own.x + own.width * rt->pivot.x, own.y + own.height * rt->pivot.y};
      // Scale 2 about a pivot at 100 moves an edge from 90 to 80.
      lo = pivotAt + (lo - pivotAt) * Vec2(s.x, s.y);
      hi = pivotAt + (hi - pivotAt) * Vec2(s.x, s.y);
    }
    const Above& a = rt->above();
    if (a.rootCanvas) break;
    rt = a.parent;
  }
  const Canvas* c = canvas();
  const float k = c ? c->scaleFactor() : 1;
  const float screenH = c ? c->screenSize().y : 0;
  // A negative scale swaps the corners, so they are sorted before the width and height are taken.
  const Vec2 a = glm::min(lo, hi), b = glm::max(lo, hi);
  // The top edge is the larger canvas y, flipped: with a screen 1080 high and factor 2, a top at
  // 500 becomes 80 pixels.
  return {a.x * k, screenH - b.y * k, (b.x - a.x) * k, (b.y - a.y) * k};
}

void RectTransform::SetWidth(float width) {
  const Rect p = parentRect();
  // Inverts the width formula of rect(): width 180 over anchors spanning half of a 400 wide parent
  // stores -20.
  sizeDelta.x = width - p.width * (anchorMax.x - anchorMin.x);
}

void RectTransform::SetHeight(float height) {
  const Rect p = parentRect();
  sizeDelta.y = height - p.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(Vec2 size) {
  SetWidth(size.x);
  SetHeight(size.y);
}

bool RectTransform::SetAnimated(std::string_view property, const Vec4& value) {
  if (property == "position") {
    anchoredPosition = Vec2(value);
    return true;
  }
  if (property == "size") {
    sizeDelta = Vec2(value);
    return true;
  }
  return false;
}

void RectTransform::Place(Vec2 anchorMin_, Vec2 anchorMax_, Vec2 pivot_, Vec2 position, Vec2 size) {
  anchorMin = anchorMin_;
  anchorMax = anchorMax_;
  pivot = pivot_;
  anchoredPosition = position;
  sizeDelta = size;
}

}  // namespace lf::platform
