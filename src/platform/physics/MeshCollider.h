#pragma once
// A static triangle mesh in the object's frame: explicit vertices and
// triangles, plus any number of boxes (each turned into its 12 triangles),
// so that a room's walls and furniture can be one collider. The mesh is
// read when the collider comes into the world and when the sizes of its
// lists change; after editing the lists in place, call Rebuild().
#include <vector>

#include "platform/physics/Collider.h"

namespace lf::platform {

struct MeshBox {
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  Vec3 rotation{0, 0, 0};  // Euler degrees
  void Reflect(Fields& f);
};

class MeshCollider : public Collider {
  LF_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<MeshBox> boxes;

  void Rebuild() { ++version_; }
  // The combined mesh, valid until the lists change.
  const std::vector<Vec3>& meshVertices() const;
  const std::vector<int>& meshTriangles() const;

  ColliderShape shape() const override;
  void Reflect(Fields& f) override;

 private:
  void EnsureBuilt() const;

  uint64_t version_ = 1;
  mutable uint64_t builtVersion_ = 0;
  mutable size_t builtVertices_ = 0, builtTriangles_ = 0, builtBoxes_ = 0;
  mutable std::vector<Vec3> meshVertices_;
  mutable std::vector<int> meshTriangles_;
};

}  // namespace lf::platform
