#pragma once
// A sprite (or a flat colour when it has none) filling the element's
// rectangle, optionally only partly: horizontal, vertical or radial fills
// show `fillAmount` of it (gauges, the crosshair's progress ring).
#include "platform/core/Asset.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace lf::platform {

// Scene files give these as numbers: 0 none, 1 horizontal, 2 vertical, 3 radial.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// 0 simple (stretched), 1 sliced: the sprite's borders keep their size and
// only the middle stretches (panels with rounded corners).
enum class ImageType { Simple, Sliced };

class Image : public Graphic {
  LF_COMPONENT(Image)
 public:
  Asset<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  // Sliced: sprite pixels per canvas unit of border (2 draws the corners half as big).
  float pixelsPerUnitMultiplier = 1;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;         // held in 0..1
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from
  // the bottom, 1 from the top.
  int fillOrigin = 0;
  float fillStartAngle = 0;     // radial: degrees from up, clockwise
  bool fillClockwise = true;
  // Keeps the sprite's proportions inside the rectangle (centred).
  bool preserveAspect = false;

  void Reflect(Fields& f) override;

  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  void SetFillAmount(float amount);
  float GetFillAmount() const { return fillAmount; }
  // Sizes the rectangle to the sprite's pixels (in canvas units).
  void SetNativeSize();
  void SetSprite(Asset<Sprite> s) { sprite = std::move(s); }

  // What part of the rectangle the sprite covers after preserveAspect.
  Rect DrawRect(const Rect& rect) const;

  // "color", "alpha" and "fill" (x).
  bool SetAnimated(std::string_view property, const Vec4& value) override;

 protected:
  void Awake() override;
};

}  // namespace lf::platform
