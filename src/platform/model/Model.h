#pragma once
// A model: a hierarchy of nodes (bones, props, empty anchors) whose parts are
// coloured triangle meshes, and the animation clips that move the nodes.
// Models are assets of the kind "model": scene files name them by their
// file below content/models/ without the extension ("guard" is
// models/guard.gltf, or models/guard.glb).
//
// A ModelRenderer turns a model into scene objects; the clips key the nodes
// by their path below the model's top ("Hips/Spine/Chest"), with the
// properties "position", "quaternion" and "scale".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace lf::platform {

class MeshData;

struct ModelPart {
  std::shared_ptr<const MeshData> mesh;
  std::string name;  // "<mesh name>#<primitive>"
  Color color{1, 1, 1, 1};
  Vec3 emissive{0, 0, 0};
  // The material table's entry named like the part's glTF material, if
  // there is one: how polished gold, gems and chrome shine.
  Asset<Material> material;
};

struct ModelNode {
  std::string name;  // unique among its siblings, never empty, never holds '/'
  int parent = -1;   // index of an earlier node, -1 for a top node
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<ModelPart> parts;
};

struct Model {
  static constexpr const char* kAssetKind = "model";
  std::vector<ModelNode> nodes;  // parents before their children
  std::vector<AnimationClip> clips;

  // The path of node `index` below the model's top, names joined by '/'.
  std::string PathOf(int index) const;

  // False with `error` for a name a model may not have: empty, absolute,
  // or climbing out of the models folder.
  static bool ValidName(std::string_view name, std::string& error);
  // Reads a glTF 2.0 file (.gltf with its buffers, or .glb). Null with
  // `error` naming the file and what is wrong with it.
  static std::shared_ptr<Model> LoadFile(const std::string& path, std::string& error);
};

}  // namespace lf::platform
