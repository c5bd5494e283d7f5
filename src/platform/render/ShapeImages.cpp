#include "platform/render/ShapeImages.h"

#include <algorithm>
#include <cmath>

namespace lf::platform {

namespace {

// Coverage of a pixel by the band inner..outer (radii in pixels), with a
// one-pixel soft edge on both sides.
float Band(float distance, float inner, float outer) {
  float out = std::clamp(outer - distance + 0.5f, 0.0f, 1.0f);
  float in = inner <= 0 ? 1.0f : std::clamp(distance - inner + 0.5f, 0.0f, 1.0f);
  return out * in;
}

PixelImage Annulus(int size, float innerFraction) {
  size = std::max(size, 2);
  PixelImage image(size, size);
  const float centre = size * 0.5f, outer = centre - 0.5f, inner = outer * innerFraction;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      image.Set(x, y, Color(1, 1, 1, Band(d, inner, outer)));
    }
  return image;
}

}  // namespace

PixelImage ShapeImages::White() {
  PixelImage image(1, 1);
  image.Set(0, 0, Color(1));
  return image;
}

PixelImage ShapeImages::Circle(int size) { return Annulus(size, 0); }

PixelImage ShapeImages::Ring(int size, float thickness) {
  return Annulus(size, 1.0f - std::clamp(thickness, 0.01f, 1.0f));
}

}  // namespace lf::platform
