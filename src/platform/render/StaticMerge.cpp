#include "platform/render/StaticMerge.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShading.h"
#include "platform/render/Renderer.h"

namespace lf::platform {

namespace {

// Kinds of component that never move, hide or recolour what they sit on.
// A model's nodes are posed only by an animator, which is not one of them.
bool StaticKind(const char* type) {
  static const char* const kinds[] = {"MeshRenderer",   "BoxCollider", "SphereCollider", "CapsuleCollider",
                                      "MeshCollider",   "Light",       "PointLight",     "VisibilityRoom",
                                      "NavMeshSurface", "ModelRenderer"};
  for (const char* k : kinds)
    if (std::strcmp(type, k) == 0) return true;
  return false;
}

bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

bool Unchanged(const StaticMerge::Source& s) {
  const MeshRenderer* m = s.renderer.get();
  return m && m->isActiveAndEnabled() && SameMatrix(m->worldMatrix(), s.world) && m->color == s.colour &&
         m->emissive == s.emissive && m->highlight == 0 && m->material.get() == s.material &&
         m->mesh.get() == s.mesh && !m->lightmap;
}

}  // namespace

bool StaticMerge::StaysPut(const MeshRenderer& m) {
  if (!m.isActiveAndEnabled() || m.posed() || m.color.w < 0.999f || m.highlight != 0 || m.lightmap) return false;
  if (m.material && (m.material->texture || MeshShading::Gloss(m.material->roughness) > 0)) return false;
  if (!m.material && MeshShading::Gloss(Material::Plain().roughness) > 0) return false;
  for (const GameObject* o = &m.gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (!StaticKind(c->typeName())) return false;
  return true;
}

void StaticMerge::Clear(Renderer* r) {
  if (r)
    for (const Group& g : groups_) r->DeleteMesh(g.mesh);
  groups_.clear();
  merged_.clear();
}

void StaticMerge::Build(Renderer& r, const std::vector<MeshRenderer*>& renderers,
                        const std::function<int(const Vec3&)>& roomOf,
                        const std::function<Surface(const MeshRenderer&)>& surfaceOf) {
  Clear(&r);
  // Without texture or gloss, only the colours tell them apart, and the
  // merged mesh carries those per vertex: one mesh per room.
  std::map<int, std::vector<MeshRenderer*>> byRoom;
  for (MeshRenderer* m : renderers)
    if (StaysPut(*m)) byRoom[roomOf(Vec3(m->worldMatrix()[3]))].push_back(m);
  std::map<MeshKind, MeshData> builtIn;
  for (auto& [room, members] : byRoom) {
    if (members.size() < 2) continue;  // one alone is drawn as it is
    Group g;
    g.surface = surfaceOf(*members.front());
    g.room = room;
    MeshData merged;
    Vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* m : members) {
      const MeshData* data = m->mesh && m->mesh->data ? m->mesh->data.get() : nullptr;
      if (!data) {
        auto it = builtIn.find(m->kind());
        if (it == builtIn.end()) it = builtIn.emplace(m->kind(), MeshData::Make(m->kind())).first;
        data = &it->second;
      }
      const Mat4 world = m->worldMatrix();
      const glm::mat3 turn(world);
      // Normals turn by the cofactors of the placement, as the mesh shader turns them.
      const glm::mat3 cofactors(glm::cross(turn[1], turn[2]), glm::cross(turn[2], turn[0]),
                                glm::cross(turn[0], turn[1]));
      const float side = glm::dot(turn[0], cofactors[0]) < 0 ? -1.0f : 1.0f;
      const uint32_t base = uint32_t(merged.vertices.size());
      for (const MeshVertex& v : data->vertices) {
        const Vec3 at = Vec3(world * Vec4(v.position, 1));
        const Vec3 n = cofactors * v.normal * side;
        merged.vertices.push_back({at, glm::length(n) > 0 ? glm::normalize(n) : v.normal});
        merged.colours.push_back({m->color, m->emissive});
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
      // A mirrored placement turns the winding round; the copy's triangles face out again.
      const bool mirrored = glm::determinant(turn) < 0;
      for (size_t k = 0; k + 2 < data->indices.size(); k += 3) {
        merged.indices.push_back(base + data->indices[k]);
        merged.indices.push_back(base + data->indices[mirrored ? k + 2 : k + 1]);
        merged.indices.push_back(base + data->indices[mirrored ? k + 1 : k + 2]);
      }
      g.sources.push_back({Ref<MeshRenderer>(m), world, m->color, m->emissive, m->material.get(), m->mesh.get()});
    }
    // Around its middle, so the merged mesh is ordered by depth like its parts.
    const Vec3 middle = (lo + hi) * 0.5f;
    for (MeshVertex& v : merged.vertices) v.position -= middle;
    g.model = glm::translate(Mat4(1), middle);
    g.mesh = r.CreateMesh(merged);
    for (const Source& s : g.sources) merged_.insert(s.renderer.raw());
    groups_.push_back(std::move(g));
  }
}

void StaticMerge::Check(Renderer& r) {
  for (size_t k = 0; k < groups_.size();) {
    Group& g = groups_[k];
    if (std::all_of(g.sources.begin(), g.sources.end(), Unchanged)) {
      ++k;
      continue;
    }
    for (const Source& s : g.sources) merged_.erase(s.renderer.raw());
    r.DeleteMesh(g.mesh);
    groups_.erase(groups_.begin() + std::ptrdiff_t(k));
  }
}

}  // namespace lf::platform
