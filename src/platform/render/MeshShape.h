#pragma once
// The shape a MeshRenderer draws, as an asset so that scene files name it
// ("mesh": "Box") and a wrong name is a scene error with its JSON path.
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct MeshShape {
  static constexpr const char* kAssetKind = "mesh";
  MeshKind kind = MeshKind::Box;

  static const char* Name(MeshKind kind);
  // False for a name that is no built-in shape.
  static bool Parse(std::string_view name, MeshKind& kind);
  static Asset<MeshShape> Of(MeshKind kind);
};

}  // namespace lf::platform
