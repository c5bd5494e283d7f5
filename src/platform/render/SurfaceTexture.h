#pragma once
// A picture a surface is painted with, as an asset of the kind "texture":
// scene files and the material table name it by its file below
// content/textures/ without the extension ("parquet" is textures/parquet.png,
// "baked/Flat_Living" is textures/baked/Flat_Living.png). The renderer
// uploads it, mipmapped and repeating, the first time it is drawn. Its
// loader is registered with the materials (Material.cpp).
#include <string>

#include "platform/render/PixelImage.h"

namespace lf::platform {

struct SurfaceTexture {
  static constexpr const char* kAssetKind = "texture";
  std::string name;
  PixelImage pixels;
  std::string colouredAt;  // where the picture is first not grey ("" when it is grey)
};

}  // namespace lf::platform
