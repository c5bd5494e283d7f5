/*
 * Maps built-in shape names to kinds and wraps shapes as assets. A static initialiser registers
 * LoadShape, which resolves a name through Parse, while Of and Custom build assets directly in
 * code.
 */
#include "platform/render/MeshShape.h"

#include <memory>
#include <string>

#include "platform/core/Format.h"

namespace lf::platform {

namespace {

constexpr const char* kNames[] = {"Box", "Cylinder", "Sphere", "Capsule", "Plane"};
// Checks the count alone; the names must also stand in the order of MeshKind, since both lookups
// use the position as the kind.
static_assert(std::size(kNames) == size_t(MeshKind::Count));

std::shared_ptr<const void> LoadShape(std::string_view name, std::string& error) {
  MeshKind kind;
  if (!MeshShape::Parse(name, kind)) {
    error = Format("unknown mesh \"{}\" (the shapes are Box, Cylinder, Sphere, Capsule and Plane)", name);
    return nullptr;
  }
  return std::make_shared<MeshShape>(MeshShape{kind});
}

const bool kRegistered = [] {
  Assets::RegisterKind(MeshShape::kAssetKind, LoadShape);
  return true;
}();

}  // namespace

const char* MeshShape::Name(MeshKind kind) {
  size_t i = size_t(kind);
  return i < std::size(kNames) ? kNames[i] : "?";
}

// The match is exact, case included, and `kind` keeps its value on failure.
bool MeshShape::Parse(std::string_view name, MeshKind& kind) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) {
      kind = MeshKind(i);
      return true;
    }
  return false;
}

Asset<MeshShape> MeshShape::Of(MeshKind kind) {
  return Asset<MeshShape>(Name(kind), std::make_shared<MeshShape>(MeshShape{kind}));
}

Asset<MeshShape> MeshShape::Custom(std::string name, std::shared_ptr<const MeshData> data) {
  // Box is a mere filler here: `data` takes precedence when set, and null data leaves the built-in
  // box.
  return Asset<MeshShape>(std::move(name), std::make_shared<MeshShape>(MeshShape{MeshKind::Box, std::move(data)}));
}

}  // namespace lf::platform
