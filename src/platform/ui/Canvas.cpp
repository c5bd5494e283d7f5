/*
 * Converts between screen pixels and canvas units, and finds where a canvas sits in the object
 * tree. The scale comes from the screen and reference sizes, and size() divides by it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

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

// Blending logarithms makes doubling and halving cancel out. With reference 1920x1080, screen
// 3840x1080 and match 0.5, the logs are 1 and 0, so the factor is 2^0.5, about 1.41.
float Canvas::scaleFactor() const {
  const Vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

// The walk does not stop at the first canvas: each one higher up replaces the last, leaving the
// topmost.
Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isRoot() const {
  const uint64_t version = gameObject().runtime().structureVersion();
  // The parent walk is repeated only after structureVersion changes.
  if (rootVersion_ == version) return root_;
  root_ = true;
  for (const GameObject* o = gameObject().parent(); o && root_; o = o->parent())
    if (o->GetComponent<Canvas>()) root_ = false;
  rootVersion_ = version;
  return root_;
}

}  // namespace lf::platform
