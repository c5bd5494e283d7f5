#pragma once
// Triangle meshes on the CPU side: positions with normals, indexed, front
// faces counter-clockwise seen from outside. MeshData::Make builds the
// built-in shapes the renderer uploads at start.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

class MeshData {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  static MeshData Make(MeshKind kind);
  static MeshData Box();
  static MeshData Cylinder(int segments = 24);
  static MeshData Sphere(int segments = 24, int rings = 12);
  static MeshData Capsule(int segments = 24, int rings = 12);
  static MeshData Plane();

  size_t triangleCount() const { return indices.size() / 3; }

 private:
  uint32_t Add(const Vec3& position, const Vec3& normal);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // Latitude rings from the top pole to the bottom one; rings above the
  // equator are lifted by `halfGap`, those below lowered (a capsule).
  void AddRoundBody(int segments, int rings, float halfGap);
};

}  // namespace lf::platform
