#pragma once
// Static scenery drawn as few meshes: the mesh renderers that stay put
// (nothing on them or above them can move, hide or recolour them) are
// copied, placed and with their colours, into one mesh per room when a
// building comes into play. The software driver's cost of a
// draw grows with its instances, so a room of props costs a handful of
// draws instead of hundreds.
//
// What can still change is never merged: a renderer on an object, or
// below one, that carries any component but the static kinds (shapes,
// colliders, lights, rooms, models without an animator), one posed by a
// skeleton, glass, a highlighted one, a textured or lightmapped one (their
// textures lie in their own frame), a glossy one (its glint follows its
// own nearest lamp). Each frame every merged renderer is checked against
// the copy: one that was moved, disabled, destroyed or changed breaks its
// merge, whose renderers are then drawn one by one again.
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

class Material;
class MeshRenderer;
class Renderer;
struct MeshShape;
struct SurfaceTexture;

class StaticMerge {
 public:
  // Whether `m` may be merged: active, stays put, and drawn the same from
  // any mesh (see above).
  static bool StaysPut(const MeshRenderer& m);

  // Replaces the merges with those of `renderers`; `roomOf` gives the room
  // holding a point (-1: none), `surfaceOf` a renderer's surface.
  void Build(Renderer& r, const std::vector<MeshRenderer*>& renderers, const std::function<int(const Vec3&)>& roomOf,
             const std::function<Surface(const MeshRenderer&)>& surfaceOf);
  // Frees the merged meshes.
  void Clear(Renderer* r);
  // Breaks the merges of renderers that changed since they were built
  // and frees their meshes.
  void Check(Renderer& r);
  bool Merged(const MeshRenderer* m) const { return merged_.count(m) > 0; }

  struct Source {
    Ref<MeshRenderer> renderer;
    Mat4 world;
    Color colour;
    Vec3 emissive;
    const Material* material;
    const MeshShape* mesh;
  };
  struct Group {
    MeshId mesh = kNoMesh;
    Mat4 model{1};  // the merged vertices lie around its place
    Color colour{1, 1, 1, 1};  // the vertices bring their own colours
    Glow glow;
    Surface surface;
    int room = -1;
    std::vector<Source> sources;
  };
  const std::vector<Group>& groups() const { return groups_; }

 private:
  std::vector<Group> groups_;
  std::unordered_set<const MeshRenderer*> merged_;
};

}  // namespace lf::platform
