#pragma once
// The shape a MeshRenderer draws, as an asset so that scene files name it
// ("mesh": "Box") and a wrong name is a scene error with its JSON path.
// Models bring shapes of their own: `data` then holds the triangles, and
// the renderer uploads them the first time they are drawn.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

class MeshData;

struct MeshShape {
  static constexpr const char* kAssetKind = "mesh";
  MeshKind kind = MeshKind::Box;
  std::shared_ptr<const MeshData> data;  // null: the built-in `kind`

  static const char* Name(MeshKind kind);
  // False for a name that is no built-in shape.
  static bool Parse(std::string_view name, MeshKind& kind);
  static Asset<MeshShape> Of(MeshKind kind);
  // A shape of its own; `name` is what dumps show.
  static Asset<MeshShape> Custom(std::string name, std::shared_ptr<const MeshData> data);
};

}  // namespace lf::platform
