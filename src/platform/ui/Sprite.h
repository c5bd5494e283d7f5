#pragma once
// An image for UI elements, loaded by name as an asset of kind "sprite":
// content/icons/<name>.png, or one of the shapes made in code ("white",
// "circle", "ring"). A file <name>.border beside the image ("left bottom
// right top" in pixels) marks the edges that sliced images keep unstretched. Loading needs no GL; the UI system makes the texture
// at the first draw, so headless runs and tests load scenes freely.
#include <string>

#include "platform/render/PixelImage.h"

namespace lf::platform {

struct Sprite {
  static constexpr const char* kAssetKind = "sprite";

  std::string name;
  PixelImage pixels;
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top, in pixels

  int width() const { return pixels.width(); }
  int height() const { return pixels.height(); }
};

}  // namespace lf::platform
