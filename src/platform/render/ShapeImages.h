#pragma once
// Sprites drawn in code: white shapes with anti-aliased edges, tinted by the
// quad colour when drawn.
#include "platform/render/PixelImage.h"

namespace lf::platform {

class ShapeImages {
 public:
  static PixelImage White();
  // A disc touching the image's edges.
  static PixelImage Circle(int size = 256);
  // An annulus whose band is `thickness` (0..1) of the radius.
  static PixelImage Ring(int size = 256, float thickness = 0.22f);
};

}  // namespace lf::platform
