#pragma once
// The placement of a UI element inside its parent's rectangle, as in the
// common engines: anchors are fractions of the parent's rectangle (0,0 the
// bottom-left corner, 1,1 the top-right), the pivot a fraction of the
// element's own rectangle, anchoredPosition the pivot's offset from the
// anchor point and sizeDelta what the element adds to the anchors' span.
// Canvas units have y pointing up from the canvas' bottom-left corner.
//
// Rectangles are resolved on demand from the canvas down, so a change is
// visible at once in every query. Each element keeps what it was last
// resolved from (its own fields and its parent's rectangle) and the result,
// and what lies above it (its parent's layout, its canvas) until the object
// tree changes, so a query over a still layout only compares.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/anim/AnimatedProperties.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

class Canvas;

class RectTransform : public Behaviour, public AnimatedProperties {
  LF_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void Reflect(Fields& f) override;

  // This element's rectangle in canvas units: x, y is its bottom-left
  // corner measured from the canvas' bottom-left corner, y up.
  Rect rect() const;
  // The same on screen in pixels, with the renderer's convention (x, y the
  // top-left corner, y down). Includes the scale of the transforms above.
  Rect ScreenRect() const;

  float width() const { return rect().width; }
  float height() const { return rect().height; }
  // Sets the width in canvas units, keeping the height and the anchors.
  void SetWidth(float width);
  void SetHeight(float height);
  // Sets both sizes in canvas units.
  void SetSize(Vec2 size);
  // Sets anchors, pivot, position and size at once (for UI built in code).
  void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);

  // The rectangle this element is placed in: the parent's, or the whole
  // canvas for a child of the canvas object (and for the canvas itself).
  Rect parentRect() const;
  Canvas* canvas() const;

  // "position" (anchoredPosition) and "size" (sizeDelta).
  bool SetAnimated(std::string_view property, const Vec4& value) override;

 private:
  // What lies above this element, as of one version of the object tree.
  struct Above {
    uint64_t version = 0;
    const RectTransform* parent = nullptr;  // the layout this one is placed in, if not the canvas
    Canvas* canvas = nullptr;
    bool rootCanvas = false;  // this object holds the root canvas
  };
  // The last resolved rectangle and what it was resolved from.
  struct Resolved {
    bool valid = false;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect parent;
    Rect rect;
  };
  const Above& above() const;

  mutable Above above_;
  mutable Resolved resolved_;
};

}  // namespace lf::platform
