/*
 * Turns a model name into a loaded model and names the nodes inside one. The loader registered for
 * the asset kind lets ValidName judge the name first, then probes the models folder below the
 * content root and hands the first file found to Model::LoadFile. Each failure comes back as null
 * with the error text set.
 */
#include "platform/model/Model.h"

#include <filesystem>

#include "platform/core/Asset.h"
#include "platform/core/Format.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

namespace {

std::shared_ptr<const void> LoadModelAsset(std::string_view name, std::string& error) {
  if (!Model::ValidName(name, error)) return nullptr;
  const std::string base = Runtime::ContentRoot() + "/models/" + std::string(name);
  // The order decides: when both files exist, the .gltf is loaded. With `ec` passed, a failed
  // lookup counts as no file instead of throwing.
  for (const char* ext : {".gltf", ".glb"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(base + ext, ec)) return Model::LoadFile(base + ext, error);
  }
  error = Format("no model \"{}\" (models/{}.gltf or .glb)", name, name);
  return nullptr;
}

const bool kRegistered = [] {
  Assets::RegisterKind(Model::kAssetKind, LoadModelAsset);
  return true;
}();

}  // namespace

std::string Model::PathOf(int index) const {
  std::string path;
  // Climbs from the node to its top ancestor, putting each name in front: "Chest", "Spine/Chest",
  // "Hips/Spine/Chest". A parent of -1 ends the climb, and an index out of range gives an empty
  // path.
  for (int i = index; i >= 0 && i < int(nodes.size()); i = nodes[size_t(i)].parent)
    path = path.empty() ? nodes[size_t(i)].name : nodes[size_t(i)].name + "/" + path;
  return path;
}

bool Model::ValidName(std::string_view name, std::string& error) {
  if (name.empty()) {
    error = "a model needs a name";
    return false;
  }
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) {
    error = Format("model name \"{}\" must be a plain name below models/ (no leading '/', no backslash, no ':')", name);
    return false;
  }
  size_t start = 0;
  // Compares whole segments, so "a..b" passes and "props/../x" fails. With `<=`, a name ending in
  // '/' gets one last, empty segment.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") {
      error = Format("model name \"{}\" may not climb out of models/ with \"..\"", name);
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace lf::platform
