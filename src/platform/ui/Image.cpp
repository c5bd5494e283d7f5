/*
 * Loads sprites by name and works out how an image is filled, sized and fitted into its rectangle.
 * Sprites come from built-in shapes or from a PNG under the content root, with an optional border
 * file beside it, through a loader registered during static initialisation. Fill amounts from
 * startup, animation and direct calls to the setter go through the same clamp.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/ShapeImages.h"
#include "platform/ui/RectTransform.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Image)

namespace {

// The optional border file: four numbers of pixels.
bool ReadBorder(const std::string& path, Sprite& sprite, std::string& error) {
  std::ifstream in(path);
  // A missing file is no error: the sprite keeps the border it was created with.
  if (!in) return true;
  Vec4 b;
  // Opposite borders may take up the whole image between them but no more: on a sprite 64 pixels
  // wide, 40 and 24 pass while 40 and 25 fail.
  if (!(in >> b.x >> b.y >> b.z >> b.w) || b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 ||
      b.x + b.z > float(sprite.width()) || b.y + b.w > float(sprite.height())) {
    error = Format("sprite \"{}\": {} must hold four border sizes in pixels (left bottom right top) within the image",
                   sprite.name, path);
    return false;
  }
  sprite.border = b;
  return true;
}

std::shared_ptr<const void> LoadSprite(std::string_view name, std::string& error) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  if (name == "white") sprite->pixels = ShapeImages::White();
  else if (name == "circle") sprite->pixels = ShapeImages::Circle();
  else if (name == "ring") sprite->pixels = ShapeImages::Ring();
  else {
    const std::string path = Runtime::ContentRoot() + "/icons/" + std::string(name) + ".png";
    std::string why;
    if (!PixelImage::ReadPng(path, sprite->pixels, &why)) {
      error = Format("sprite \"{}\": {}", name, why);
      return nullptr;
    }
    if (!ReadBorder(Runtime::ContentRoot() + "/icons/" + std::string(name) + ".border", *sprite, error)) return nullptr;
  }
  return sprite;
}

// Initialising this constant registers the loader, so no explicit setup call is needed.
const bool kSpriteKind = [] {
  Assets::RegisterKind(Sprite::kAssetKind, LoadSprite);
  return true;
}();

}  // namespace

void Image::Reflect(Fields& f) {
  LF_FIELD(f, sprite);
  ReflectGraphic(f);
  LF_FIELD(f, imageType);
  LF_FIELD(f, pixelsPerUnitMultiplier);
  LF_FIELD(f, fillMethod);
  LF_FIELD(f, fillAmount);
  LF_FIELD(f, fillOrigin);
  LF_FIELD(f, fillStartAngle);
  LF_FIELD(f, fillClockwise);
  LF_FIELD(f, preserveAspect);
}

// Reflection writes fillAmount directly, so the loaded value is clamped once here.
void Image::Awake() { SetFillAmount(fillAmount); }

// NaN is handled first because its comparisons are all false, so a clamp cannot be relied on to
// catch it.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0 : Clamp01(amount); }

void Image::SetNativeSize() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) {
    Log::Error("Image on \"{}\": SetNativeSize needs a RectTransform", gameObject().path());
    return;
  }
  if (!sprite) return;
  rt->SetSize(Vec2(float(sprite->width()), float(sprite->height())));
}

Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  const float aspect = float(sprite->width()) / float(sprite->height());
  Rect out = r;
  // A square sprite in a 200 by 100 rectangle takes this branch: the width drops to 100 and x
  // moves right by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

bool Image::SetAnimated(std::string_view property, const Vec4& value) {
  if (property == "fill") {
    SetFillAmount(value.x);
    return true;
  }
  return Graphic::SetAnimated(property, value);
}

}  // namespace lf::platform
