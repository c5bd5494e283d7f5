#pragma once
// How a surface is shaded, as an asset of the kind "material": scene files
// name an entry of the material table content/materials.json
// ("material": "parquet"), and an unknown name is a scene error with its
// JSON path. The table:
//
//   {"materials": {
//     "parquet": {"texture": "parquet", "tileSize": 1.6, "roughness": 0.55, "relief": 0.6},
//     ...}}
//
// `texture` is a grey detail texture (textures/<name>.png) centred on mid grey:
// the surface's colour times twice the texel, laid on the surface in world
// units (one repeat per `tileSize` units, projected along the axis the
// surface faces most), so walls and floors of any size need no texture
// coordinates. Its alpha is a height the shader turns into a little relief,
// `relief` strong (0 flat). `roughness` 0..1 spreads the highlight of the
// lights from a sharp glint (0) to none (1).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/SurfaceTexture.h"

namespace lf::platform {

struct Material {
  static constexpr const char* kAssetKind = "material";
  std::string name;
  std::shared_ptr<const SurfaceTexture> texture;  // null: the flat colour alone
  float tileSize = 1;
  float roughness = 0.8f;
  float relief = 0.5f;

  // The shading of a surface that names no material: flat colour, broad highlight.
  static const Material& Plain();

  // Reads the table's text: every entry checked (a known texture name,
  // numbers in range, no unknown keys). False with `error` naming `label`
  // and the JSON path of what is wrong. Textures are loaded as assets.
  static bool ParseTable(std::string_view text, std::string_view label, std::map<std::string, Material>& out,
                         std::string& error);
  // The table file below the content folder.
  static std::string TablePath();
};

}  // namespace lf::platform
