/*
 * Checks generated meshes for what drawing needs of them. One parameterised suite runs the same
 * three tests (bounds, normals, winding) over five kinds, each test building its mesh afresh with
 * MeshData::Make, and a separate test pins down the vertex layout of the box. The expectations
 * come from the rows at the bottom, so another kind gets the same checks by adding a row there.
 */
#include "platform/render/MeshData.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace lf::platform {
namespace {

struct ShapeCase {
  MeshKind kind;
  Vec3 halfExtent;  // the mesh must just fill -halfExtent..halfExtent
  bool closed;      // every side faces outwards from the centre
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "mesh kind " << int(c.kind); }
};

class MeshShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, FillTheirBoundsExactly) {
  const MeshData m = MeshData::Make(GetParam().kind);
  ASSERT_FALSE(m.vertices.empty());
  // The bounds start inside out, so the first vertex replaces both of them.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const Vec3 e = GetParam().halfExtent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(hi[i], e[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(lo[i], -e[i], 1e-4f) << "axis " << i;
  }
}

TEST_P(MeshShapes, NormalsAreUnitAndPointOutwards) {
  const MeshData m = MeshData::Make(GetParam().kind);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const MeshVertex& v = m.vertices[i];
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << "vertex " << i;
    if (GetParam().closed) {
      // The centre is the origin, so the position itself is the outward direction. A flat sheet
      // through the origin would give a dot product of 0 here, which is why the plane is not
      // marked closed.
      EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "vertex " << i;
    }
  }
}

// Back faces are culled, so a triangle wound the wrong way is a hole.
TEST_P(MeshShapes, TrianglesAreCounterClockwiseSeenFromTheirNormalSide) {
  const MeshData m = MeshData::Make(GetParam().kind);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_GT(m.triangleCount(), 0u);
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    uint32_t ia = m.indices[3 * t], ib = m.indices[3 * t + 1], ic = m.indices[3 * t + 2];
    // This must stop the test, since the next line indexes the vertices with these values.
    ASSERT_LT(std::max({ia, ib, ic}), m.vertices.size()) << "triangle " << t;
    const Vec3 a = m.vertices[ia].position, b = m.vertices[ib].position, c = m.vertices[ic].position;
    // The cross product points to the side from which a, b, c run counter-clockwise, and its
    // length is twice the triangle's area, so close to zero means collapsed.
    const Vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << t;
    // The sum is not normalised because only the sign of the dot product matters.
    const Vec3 n = m.vertices[ia].normal + m.vertices[ib].normal + m.vertices[ic].normal;
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t << " is wound clockwise";
  }
}

INSTANTIATE_TEST_SUITE_P(Builtin, MeshShapes,
                         testing::Values(ShapeCase{MeshKind::Box, {0.5f, 0.5f, 0.5f}, true},
                                         ShapeCase{MeshKind::Cylinder, {0.5f, 0.5f, 0.5f}, true},
                                         ShapeCase{MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
                                         ShapeCase{MeshKind::Capsule, {0.5f, 1.0f, 0.5f}, true},
                                         ShapeCase{MeshKind::Plane, {0.5f, 0.0f, 0.5f}, false}));

TEST(MeshData, BoxHasFourCornersPerFaceWithFlatNormals) {
  const MeshData box = MeshData::Box();
  // 6 faces x 4 corners: neighbouring faces can't share a corner, as each needs its own normal
  // there.
  ASSERT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.triangleCount(), 12u);
  // The corners of a face lie next to each other: face 2 is vertices 8 to 11.
  for (size_t face = 0; face < 6; ++face)
    for (size_t k = 1; k < 4; ++k)
      EXPECT_EQ(box.vertices[face * 4 + k].normal, box.vertices[face * 4].normal) << "face " << face;
}

}  // namespace
}  // namespace lf::platform
