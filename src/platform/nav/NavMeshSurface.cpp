/*
 * Turns the layer names into a bit mask, has Physics gather the triangles of the matching
 * colliders and passes them to Navigation's Build. Start does this when the object comes up, and
 * Bake can be called again to replace the mesh. Both subsystems have to be in the runtime by then.
 */
#include "platform/nav/NavMeshSurface.h"

#include <chrono>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(NavMeshSurface)

void NavMeshSurface::Reflect(Fields& f) {
  LF_FIELD(f, layers);
  LF_FIELD(f, settings);
}

void NavMeshSurface::Start() { Bake(); }

bool NavMeshSurface::Bake() {
  Runtime& rt = gameObject().runtime();
  Navigation* nav = rt.Get<Navigation>();
  Physics* physics = rt.Get<Physics>();
  if (!nav || !physics) {
    Log::Warning("NavMeshSurface on \"{}\": the game has no {}; no navigation mesh", gameObject().path(),
                 nav ? "physics" : "navigation");
    return false;
  }
  // Bit n stands for layer n, so layers 0 and 3 give 9. An unknown name is logged and skipped, and
  // the bake goes on.
  unsigned mask = 0;
  for (const std::string& name : layers) {
    if (auto layer = Layers::FromName(name)) mask |= 1u << *layer;
    else Log::Error("NavMeshSurface on \"{}\": layers: there is no layer \"{}\"", gameObject().path(), name);
  }
  auto begin = std::chrono::steady_clock::now();
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  physics->CollectTriangles(vertices, triangles, mask);
  std::string error;
  bool ok = nav->Build(vertices, triangles, settings, error);
  // Set before `ok` is looked at, so a failed build is timed too.
  lastBakeMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
  if (!ok) Log::Error("NavMeshSurface on \"{}\": {}", gameObject().path(), error);
  else Log::Debug("NavMeshSurface on \"{}\": baked {} triangles in {} ms", gameObject().path(), triangles.size() / 3,
                  lastBakeMs_);
  return ok;
}

}  // namespace lf::platform
