#pragma once
// An image for UI elements, loaded by name as an asset of kind "sprite":
// content/icons/<name>.png, or one of the shapes made in code ("white",
// "circle", "ring"). Loading needs no GL; the texture is made at the first
// draw, so headless runs and tests load scenes with sprites freely.
#include <string>

#include "platform/render/PixelImage.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

class Renderer;

struct Sprite {
  static constexpr const char* kAssetKind = "sprite";

  std::string name;
  PixelImage pixels;

  int width() const { return pixels.width(); }
  int height() const { return pixels.height(); }
  // The texture on `renderer`, made on first use.
  TextureId Texture(Renderer& renderer) const;

 private:
  mutable const Renderer* uploadedTo_ = nullptr;
  mutable TextureId texture_ = kNoTexture;
};

}  // namespace lf::platform
