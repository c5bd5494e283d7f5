#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(Fields& f) {
  LF_FIELD(f, referenceResolution);
  LF_FIELD(f, matchWidthOrHeight);
  LF_FIELD(f, sortingOrder);
}

Vec2 Canvas::screenSize() const {
  return (screenSize_.x > 0 && screenSize_.y > 0) ? screenSize_ : referenceResolution;
}

float Canvas::scaleFactor() const {
  const Vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isRoot() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace lf::platform
