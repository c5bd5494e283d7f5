#pragma once
// The root of a user interface: everything under it is laid out in canvas
// units, which scale with the screen so that a layout made for the
// reference resolution fits any landscape aspect. Canvases are drawn over
// the 3D view in ascending sortingOrder (creation order among equals); a
// canvas under another one is drawn as part of it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Canvas : public Behaviour {
  LF_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1920, 1080};
  // 0 keeps the reference width, 1 the reference height; in between blends
  // the two logarithmically, as a designer would expect from "match".
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void Reflect(Fields& f) override;

  // The screen (render target) this canvas covers, in pixels. Set by the
  // UI system each frame; the reference resolution until then.
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 screenSize() const;
  // Pixels per canvas unit.
  float scaleFactor() const;
  // The canvas in canvas units (screen size / scale factor).
  Vec2 size() const;

  // The canvas at the top of the hierarchy above `object` (or on it); null
  // when the object is not under a canvas.
  static Canvas* RootOf(const GameObject& object);
  bool isRoot() const;

 private:
  Vec2 screenSize_{0, 0};
  // isRoot() as of one version of the object tree.
  mutable uint64_t rootVersion_ = 0;
  mutable bool root_ = true;
};

}  // namespace lf::platform
