/*
 * Merges explicit triangles and boxes into one cached mesh, built on demand. The mesh accessors
 * and shape() go through EnsureBuilt, which compares the version and list sizes with those of the
 * last build, so edits that keep the sizes stay unseen until Rebuild raises the version.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(MeshCollider)

void MeshBox::Reflect(Fields& f) {
  LF_FIELD(f, center);
  LF_FIELD(f, size);
  LF_FIELD(f, rotation);
}

namespace {

void AppendBox(const MeshBox& box, std::vector<Vec3>& v, std::vector<int>& t) {
  const int base = int(v.size());
  const Quat q = QuatFromEuler(box.rotation);
  const Vec3 h = box.size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs (x 1, y 2, z 4): i = 5 gives (h.x, -h.y, h.z).
    Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    v.push_back(box.center + q * corner);
  }
  // Two triangles per face, wound to face outwards.
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    for (int k : f) t.push_back(base + k);
}

}  // namespace

void MeshCollider::EnsureBuilt() const {
  // version_ starts at 1 and builtVersion_ at 0, so the first call builds even with empty lists.
  if (builtVersion_ == version_ && builtVertices_ == vertices.size() && builtTriangles_ == triangles.size() &&
      builtBoxes_ == boxes.size())
    return;
  builtVersion_ = version_;
  builtVertices_ = vertices.size();
  builtTriangles_ = triangles.size();
  builtBoxes_ = boxes.size();
  meshVertices_ = vertices;
  meshTriangles_.clear();

  if (triangles.size() % 3 != 0)
    Log::Error("MeshCollider on \"{}\": {} triangle indices is not a multiple of 3; the last {} are ignored",
               gameObject().path(), triangles.size(), triangles.size() % 3);
  const int n = int(vertices.size());
  // Stops before an incomplete tail: with 7 indices, i takes 0 and 3, and index 6 is left out.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::Error("MeshCollider on \"{}\": triangle {} uses vertex index out of range 0..{} ({}, {}, {}); skipped",
                 gameObject().path(), i / 3, n - 1, a, b, c);
      continue;
    }
    meshTriangles_.insert(meshTriangles_.end(), {a, b, c});
  }
  // Boxes go last: explicit indices count from 0, while each box offsets its own by the vertices
  // before it.
  for (const MeshBox& box : boxes) AppendBox(box, meshVertices_, meshTriangles_);
}

const std::vector<Vec3>& MeshCollider::meshVertices() const {
  EnsureBuilt();
  return meshVertices_;
}

const std::vector<int>& MeshCollider::meshTriangles() const {
  EnsureBuilt();
  return meshTriangles_;
}

ColliderShape MeshCollider::shape() const {
  EnsureBuilt();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  // These addresses stay the same across rebuilds; the counts and version below are what show a
  // change.
  s.vertices = &meshVertices_;
  s.triangles = &meshTriangles_;
  s.vertexCount = meshVertices_.size();
  s.indexCount = meshTriangles_.size();
  s.meshVersion = version_;
  return s;
}

void MeshCollider::Reflect(Fields& f) {
  Collider::Reflect(f);
  LF_FIELD(f, vertices);
  LF_FIELD(f, triangles);
  LF_FIELD(f, boxes);
}

}  // namespace lf::platform
