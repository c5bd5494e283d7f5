/*
 * Builds unit-sized shapes around the origin as indexed triangles. Each builder appends vertices
 * through Add, which returns the index to hand to Triangle, and keeps the corner order
 * counter-clockwise from outside. Vertices are shared only where the normal is shared too, so
 * edges stay hard. Sphere and Capsule are the same latitude grid, differing in the gap at the
 * equator.
 */
#include "platform/render/MeshData.h"

#include <glm/gtc/constants.hpp>

namespace lf::platform {

uint32_t MeshData::Add(const Vec3& position, const Vec3& normal) {
  vertices.push_back({position, normal});
  return uint32_t(vertices.size() - 1);
}

void MeshData::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

MeshData MeshData::Make(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Cylinder: return Cylinder();
    case MeshKind::Sphere: return Sphere();
    case MeshKind::Capsule: return Capsule();
    case MeshKind::Plane: return Plane();
    case MeshKind::Count: break;
  }
  // Count is no shape: it gives a mesh without vertices or indices.
  return {};
}

MeshData MeshData::Box() {
  MeshData m;
  // Each face: normal n and two in-plane axes with u x v = n, so the
  // corners listed -u-v, +u-v, +u+v, -u+v run counter-clockwise.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    // The face centre lies half a unit along the normal, and the half axes reach its corners, so
    // the box spans -0.5 to 0.5.
    const Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    uint32_t a = m.Add(c - u - v, f[0]);
    uint32_t b = m.Add(c + u - v, f[0]);
    uint32_t d = m.Add(c + u + v, f[0]);
    uint32_t e = m.Add(c - u + v, f[0]);
    m.Triangle(a, b, d);
    m.Triangle(a, d, e);
  }
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  MeshData m;
  const float r = 0.5f, h = 0.5f;
  auto ring = [&](int i) {
    float a = glm::two_pi<float>() * float(i) / float(segments);
    return Vec3(std::cos(a), 0, std::sin(a));
  };
  for (int i = 0; i < segments; ++i) {
    Vec3 n0 = ring(i), n1 = ring(i + 1);
    // The side has vertices of its own with outward normals; the caps below repeat the rim with
    // normals along y, or the rim would be shaded as if rounded.
    uint32_t a = m.Add(n0 * r + Vec3(0, h, 0), n0);
    uint32_t b = m.Add(n1 * r + Vec3(0, h, 0), n1);
    uint32_t c = m.Add(n0 * r - Vec3(0, h, 0), n0);
    uint32_t d = m.Add(n1 * r - Vec3(0, h, 0), n1);
    m.Triangle(a, b, c);
    m.Triangle(b, d, c);
  }
  for (float side : {1.0f, -1.0f}) {
    const Vec3 n(0, side, 0);
    uint32_t centre = m.Add(n * h, n);
    uint32_t first = uint32_t(m.vertices.size());
    for (int i = 0; i < segments; ++i) m.Add(ring(i) * r + n * h, n);
    for (int i = 0; i < segments; ++i) {
      // The modulo closes the fan: with 24 segments the last triangle joins rim vertices 23 and 0.
      // The caps face opposite ways, so their corner order is swapped.
      uint32_t p = first + i, q = first + (i + 1) % segments;
      if (side > 0) m.Triangle(centre, q, p);
      else m.Triangle(centre, p, q);
    }
  }
  return m;
}

void MeshData::AddRoundBody(int segments, int rings, float halfGap) {
  const float r = 0.5f;
  const uint32_t first = uint32_t(vertices.size());
  // With a gap the equator is listed twice, once per hemisphere.
  std::vector<std::pair<float, float>> latitudes;  // (angle from the top, lift)
  for (int k = 0; k <= rings; ++k) {
    float phi = glm::pi<float>() * float(k) / float(rings);
    // With 12 rings, k = 6 is the equator: its two rows share an angle but sit at +halfGap and
    // -halfGap, and the strip between them forms the capsule's straight side.
    if (halfGap != 0 && 2 * k == rings) {
      latitudes.push_back({phi, halfGap});
      latitudes.push_back({phi, -halfGap});
    } else {
      latitudes.push_back({phi, 2 * k < rings ? halfGap : -halfGap});
    }
  }
  // The last column repeats the first at a full turn, so b = a + 1 below needs no wrap-around.
  const int columns = segments + 1;
  for (auto [phi, lift] : latitudes)
    for (int j = 0; j < columns; ++j) {
      float theta = glm::two_pi<float>() * float(j) / float(segments);
      Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Add(n * r + Vec3(0, lift, 0), n);
    }
  const int rows = int(latitudes.size());
  for (int k = 0; k + 1 < rows; ++k)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = first + k * columns + j, b = a + 1;
      uint32_t c = a + columns, d = c + 1;
      if (k > 0) Triangle(a, b, c);             // the top row meets at the pole
      if (k + 2 < rows) Triangle(b, d, c);      // and so does the bottom row
    }
}

MeshData MeshData::Sphere(int segments, int rings) {
  MeshData m;
  m.AddRoundBody(segments, rings, 0);
  return m;
}

MeshData MeshData::Capsule(int segments, int rings) {
  MeshData m;
  // An odd count is rounded up, 5 to 6, because only an even one has a ring on the equator to
  // split. The half gap of 0.5 plus the radius makes the capsule reach from y = -1 to 1.
  m.AddRoundBody(segments, rings + rings % 2, 0.5f);
  return m;
}

MeshData MeshData::Plane() {
  MeshData m;
  const Vec3 n(0, 1, 0);
  uint32_t a = m.Add({-0.5f, 0, 0.5f}, n);
  uint32_t b = m.Add({0.5f, 0, 0.5f}, n);
  uint32_t c = m.Add({0.5f, 0, -0.5f}, n);
  uint32_t d = m.Add({-0.5f, 0, -0.5f}, n);
  m.Triangle(a, b, c);
  m.Triangle(a, c, d);
  return m;
}

}  // namespace lf::platform
