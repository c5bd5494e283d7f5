#pragma once
// The navigation mesh of a runtime and the crowd that walks it. Install one
// per runtime; a scene's NavMeshSurface (or a tool) bakes the mesh:
//
//   auto& nav = runtime.Install(std::make_unique<Navigation>());
//   std::string error;
//   if (!nav.Build(vertices, triangles, settings, error)) Log::Error("{}", error);
//
// Agents (NavMeshAgent) join the crowd when they are enabled and a mesh is
// there; each frame, after Update and the timers, the crowd moves them and
// their objects follow. A new mesh puts every agent on it again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/nav/NavMeshSettings.h"

namespace lf::platform {

class NavMeshAgent;

class Navigation final : public Subsystem {
 public:
  Navigation();
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Bakes the triangles (three vertex indices each, front faces outwards)
  // into the mesh, replacing the one there was. On failure the old mesh
  // stays and `error` says why.
  bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, const NavMeshSettings& settings,
             std::string& error);
  bool hasMesh() const;
  void Clear();

  // The nearest point on the mesh within `reach` (half extents of a box
  // around `point`); false when there is none.
  bool NearestPoint(const Vec3& point, Vec3* onMesh, const Vec3& reach = {2, 2, 2}) const;
  // The corners of the way from `from` to `to` (both taken to the mesh),
  // first and last included; false when either end is off the mesh. A goal
  // that cannot be reached gives the way to the nearest reachable place.
  bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
  // The outline edges of the mesh's polygons, for drawing.
  void MeshEdges(std::vector<std::pair<Vec3, Vec3>>& edges) const;
  // The corners an agent steers by next (at most a few), for drawing.
  void SteeringCorners(const NavMeshAgent& agent, std::vector<Vec3>& corners) const;

  size_t agentCount() const;

  void AfterUpdate(Runtime& runtime, float deltaSeconds) override;
  void SceneUnloading(Runtime& runtime) override;

  // Called by agents.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, const Vec3& target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vec3& position);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf::platform
