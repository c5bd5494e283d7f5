/*
 * Keeps a Detour mesh, a query on it and a crowd, and moves the registered agents with them. Build
 * swaps in a new mesh and places the enabled agents: Place gives an agent a crowd slot and snaps
 * its object to the mesh, and ApplyTarget passes its destination to the crowd. Each frame
 * AfterUpdate places again whatever was moved from outside, refreshes the parameters, steps the
 * crowd and has Follow copy the result to the objects. An agent's crowdIndex_ is its index in
 * `slots`, or -1 while it is out of the crowd.
 */
#include "platform/nav/Navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"

namespace lf::platform {

namespace {

constexpr int kFirstCapacity = 64;
// The crowd is initialised for this radius, so ParamsOf clamps agents to it.
constexpr float kMaxAgentRadius = 1.0f;
// Sizes the stack buffers of FindPath, for polygons and corners alike; a longer way comes out cut
// short.
constexpr int kMaxPathPolys = 256;
// An object moved by something else than the crowd by more than this is
// put on the mesh again where it now stands.
constexpr float kMovedAway = 0.05f;
// A destination is reached within this, whatever the stopping distance.
constexpr float kArrived = 0.05f;
// Taken off the stopping distance in Follow: 2 ends the path with 1.9 left, while 0 gives -0.1 and
// kArrived decides instead.
constexpr float kInside = 0.1f;

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Lends a vector to Detour as three floats, which relies on x, y and z lying side by side. The
// pointer is good only as long as `v` is.
const float* F(const Vec3& v) { return &v.x; }
Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }

// Brings an angle into [-180, 180), so a turn takes the short way round: 350 becomes 170 after the
// fmod and -10 at the end.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  // fmod keeps the sign of its first argument: -190 leaves -10 here, which becomes 350 and then
  // 170.
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// Yaw of a horizontal direction: 0 looks along -z, positive turns right.
float YawOf(const Vec3& d) { return glm::degrees(std::atan2(d.x, -d.z)); }

}  // namespace

struct Navigation::Impl {
  // Declared before the query and the crowd, which point into it: members are destroyed in reverse
  // order, so the mesh goes last.
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  // Size of the crowd and of `slots`; 0 while there is no crowd.
  int capacity = 0;
  std::vector<Ref<NavMeshAgent>> agents;  // registered, in registration order
  std::vector<NavMeshAgent*> slots;       // crowd index -> agent

  bool MakeCrowd(int capacity);
  void Place(NavMeshAgent& a);
  void Unplace(NavMeshAgent& a);
  dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
  bool Nearest(const Vec3& p, const Vec3& reach, dtPolyRef* ref, Vec3* onMesh) const;
  void ApplyTarget(NavMeshAgent& a);
  void Follow(NavMeshAgent& a, float dt);
};

// Replaces the crowd with an empty one for n agents. Agents of the old crowd must have their
// crowdIndex_ set to -1 beforehand, as the old indices mean nothing in the new one.
bool Navigation::Impl::MakeCrowd(int n) {
  crowd.reset(dtAllocCrowd());
  if (!crowd || !crowd->init(n, kMaxAgentRadius, mesh.get())) {
    crowd.reset();
    capacity = 0;
    return false;
  }
  capacity = n;
  slots.assign(size_t(n), nullptr);
  // Avoidance settings by quality: none (unused), low, medium, high.
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {1, 2, 2, 3}, depth[4] = {1, 1, 2, 3};
  // Starts from the values the crowd's init filled in and changes only the bias and the sampling.
  // An agent's obstacleAvoidanceType picks one of these sets by index.
  for (int q = 0; q < 4; ++q) {
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(q);
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[q];
    p.adaptiveRings = rings[q];
    p.adaptiveDepth = depth[q];
    crowd->setObstacleAvoidanceParams(q, &p);
  }
  return true;
}

// AfterUpdate calls this every frame for placed agents, so a changed speed or radius takes effect
// without placing the agent again.
dtCrowdAgentParams Navigation::Impl::ParamsOf(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and up to
  // 15 ahead for shortcuts.
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  int quality = std::clamp(a.obstacleAvoidanceType, 0, 3);
  // Quality 0 leaves the avoidance flag out; separation still pushes the agent away from its
  // neighbours.
  if (quality > 0) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = (unsigned char)quality;
  }
  return p;
}

// `reach` is half the box on each axis. The search can succeed with no polygon found, which is why
// `r` is checked as well. `ref` and `onMesh` may be null, and neither is written on failure.
bool Navigation::Impl::Nearest(const Vec3& p, const Vec3& reach, dtPolyRef* ref, Vec3* onMesh) const {
  if (!query) return false;
  float nearest[3];
  dtPolyRef r = 0;
  if (dtStatusFailed(query->findNearestPoly(F(p), F(reach), &filter, &r, nearest)) || !r) return false;
  if (ref) *ref = r;
  if (onMesh) *onMesh = V(nearest);
  return true;
}

// Does nothing for an agent that is already placed or while there is no crowd, so Register can
// call it at any time.
void Navigation::Impl::Place(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 || !crowd) return;
  GameObject& o = a.gameObject();
  const Vec3 at = o.transform().position();
  Vec3 onMesh;
  // The box widens with the agent: radius 0.5 searches 3 units each way in x and z, but only the
  // agent's height up and down.
  if (!Nearest(at, {a.radius * 4 + 1, a.height, a.radius * 4 + 1}, nullptr, &onMesh)) {
    // Warned of once, until a placement works. AfterUpdate walks only the slots, so this agent
    // waits for Register, Warp or Build to try again.
    if (!a.reportedOffMesh_)
      Log::Warning("NavMeshAgent on \"{}\": no navigation mesh near ({}, {}, {}); it stands still", o.path(), at.x,
                   at.y, at.z);
    a.reportedOffMesh_ = true;
    a.placedAt_ = at;
    return;
  }
  dtCrowdAgentParams params = ParamsOf(a);
  int idx = crowd->addAgent(F(onMesh), &params);
  if (idx < 0) {
    // Full: a crowd twice the size, with everyone in it again.
    std::vector<NavMeshAgent*> placed;
    for (NavMeshAgent* s : slots)
      if (s) placed.push_back(s);
    // Place skips an agent whose index is still set, so all are cleared before they join the new
    // crowd.
    for (NavMeshAgent* s : placed) s->crowdIndex_ = -1;
    if (!MakeCrowd(capacity * 2)) {
      Log::Error("navigation: no room for a crowd of {} agents", capacity * 2);
      return;
    }
    placed.push_back(&a);
    // This goes no deeper than one level: the doubled crowd has room for everyone from the full
    // one and for `a`.
    for (NavMeshAgent* s : placed) Place(*s);
    return;
  }
  a.crowdIndex_ = idx;
  slots[size_t(idx)] = &a;
  a.reportedOffMesh_ = false;
  // Matches the position set on the object below; otherwise AfterUpdate would take this snap for a
  // move from outside.
  a.placedAt_ = onMesh;
  a.velocity_ = Vec3(0);
  o.transform().SetPosition(onMesh);
  // Takes up a destination that was asked for off the mesh, or kept while the mesh or the crowd
  // was replaced.
  if (a.wantsDestination_) ApplyTarget(a);
}

// Leaves destination_ and wantsDestination_ alone, so that the next Place can resume the journey.
void Navigation::Impl::Unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && crowd) {
    crowd->removeAgent(a.crowdIndex_);
    slots[size_t(a.crowdIndex_)] = nullptr;
  }
  a.crowdIndex_ = -1;
  a.hasPath_ = false;
  a.velocity_ = Vec3(0);
}

void Navigation::Impl::ApplyTarget(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  dtPolyRef ref = 0;
  Vec3 onMesh;
  // The nearest place on the mesh: first close by, then anywhere in a wide box.
  if (!Nearest(a.destination_, {2, 4, 2}, &ref, &onMesh) && !Nearest(a.destination_, {50, 50, 50}, &ref, &onMesh))
    return;
  // The goal becomes its point on the mesh, because Follow measures the remaining way to it and a
  // goal off the mesh might never come within the stopping distance.
  a.destination_ = onMesh;
  crowd->requestMoveTarget(a.crowdIndex_, ref, F(onMesh));
  a.hasPath_ = true;
  // A straight-line estimate, until Follow measures along the corners.
  a.remainingDistance_ = glm::distance(a.placedAt_, onMesh);
}

// The object takes the agent's place and turns toward where it goes.
void Navigation::Impl::Follow(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
  Transform& t = a.gameObject().transform();
  const Vec3 pos = V(ag->npos);
  a.velocity_ = V(ag->vel);
  a.placedAt_ = pos;
  // Read before the move: moving leaves the facing as it is, and reading it
  // after would work out the moved placement only to have the turn below
  // throw it away again.
  const Vec3 f = t.forward();
  t.SetPosition(pos);

  // The heading: toward the next corner while on the way, else along the
  // motion while it lasts; the slow shuffle of arriving turns nothing.
  Vec3 heading(a.velocity_.x, 0, a.velocity_.z);
  if (a.hasPath_ && ag->ncorners > 0) {
    Vec3 toCorner = V(ag->cornerVerts) - pos;
    toCorner.y = 0;
    // A corner nearer than this leaves the heading along the velocity.
    if (glm::length(toCorner) > 0.1f) heading = toCorner;
  } else if (glm::length(heading) < 0.2f) {
    heading = Vec3(0);
  }
  if (glm::length(heading) > 0.05f && dt > 0) {
    // Facing 170 with the heading at -170 gives -340, which wraps to a right turn of 20.
    float turn = WrapDegrees(YawOf(heading) - YawOf(f));
    // An angularSpeed of 120 allows 2.4 degrees in a frame of 0.02 s.
    float most = std::max(0.0f, a.angularSpeed) * dt;
    t.RotateYaw(std::clamp(turn, -most, most));
  }

  if (!a.hasPath_) {
    a.remainingDistance_ = 0;
    return;
  }
  // Along the corners the agent steers by, then straight on to the goal.
  float left = 0;
  Vec3 from = pos;
  bool reachesEnd = false;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c = V(&ag->cornerVerts[i * 3]);
    left += glm::distance(from, c);
    from = c;
    if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
  }
  // The crowd gives only the next few corners, so the rest counts as a straight line and can come
  // out short on a winding way. Legs of 3 and 4 with 10 more to the goal give 17; with no corners
  // yet, it is all straight line.
  if (!reachesEnd) left += glm::distance(from, a.destination_);
  a.remainingDistance_ = left;
  // A little inside the stopping distance, so that whoever measures the
  // straight way from the object to the goal (its height on the mesh
  // included) finds it within that distance too.
  if (left <= std::max(a.stoppingDistance - kInside, kArrived)) {
    crowd->resetMoveTarget(a.crowdIndex_);
    a.hasPath_ = false;
  }
}

// ---- Navigation -----------------------------------------------------------------

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {
  // Searches with this filter see only polygons that have flag bit 0 set.
  impl_->filter.setIncludeFlags(1);
  impl_->filter.setExcludeFlags(0);
}

// Agents can outlive the subsystem, so their link back to it is cut here. The crowd itself goes
// with impl_.
Navigation::~Navigation() {
  for (auto& r : impl_->agents)
    if (NavMeshAgent* a = r.get()) {
      a->crowdIndex_ = -1;
      a->navigation_ = nullptr;
    }
}

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }

// Counts agents in the crowd, not registered ones that are still waiting for a mesh.
size_t Navigation::agentCount() const {
  size_t n = 0;
  for (NavMeshAgent* s : impl_->slots) n += s != nullptr;
  return n;
}

// Agents leave while the crowd still exists, then the crowd and the query go before the mesh they
// point into. The list of registered agents stays, so the next Build can place them.
void Navigation::Clear() {
  for (auto& r : impl_->agents)
    if (NavMeshAgent* a = r.get()) impl_->Unplace(*a);
  impl_->crowd.reset();
  impl_->slots.clear();
  impl_->capacity = 0;
  impl_->query.reset();
  impl_->mesh.reset();
}

bool Navigation::Build(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                       const NavMeshSettings& settings, std::string& error) {
  std::vector<unsigned char> data;
  if (!BuildNavMeshData(vertices, triangles, settings, data, error)) return false;

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  // The mesh frees its tile data with Detour's own allocator, so the baked bytes are copied into
  // memory from dtAlloc.
  unsigned char* owned = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
  if (!mesh || !owned) {
    dtFree(owned);
    error = "navigation mesh: out of memory";
    return false;
  }
  std::copy(data.begin(), data.end(), owned);
  if (dtStatusFailed(mesh->init(owned, int(data.size()), DT_TILE_FREE_DATA))) {
    // The mesh takes the bytes over only when init succeeds, so here they are still ours to free.
    dtFree(owned);
    error = "navigation mesh: the baked data could not be loaded";
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  // The number caps the nodes one search can use, and so how far it can look.
  if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) {
    error = "navigation mesh: the path finder could not start";
    return false;
  }

  // Reached only with a finished mesh and query, so the failures above leave the old mesh in use.
  // If the crowd fails below, no mesh is left.
  Clear();
  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  if (!impl_->MakeCrowd(kFirstCapacity)) {
    error = "navigation mesh: the crowd could not start";
    Clear();
    return false;
  }
  // Comes last because Place needs both the query and the crowd.
  for (auto& r : impl_->agents)
    if (NavMeshAgent* a = r.get(); a && a->isActiveAndEnabled()) impl_->Place(*a);
  return true;
}

bool Navigation::NearestPoint(const Vec3& point, Vec3* onMesh, const Vec3& reach) const {
  return impl_->Nearest(point, reach, nullptr, onMesh);
}

bool Navigation::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  corners.clear();
  dtPolyRef a = 0, b = 0;
  Vec3 pa, pb;
  // Also covers having no mesh: Nearest fails without a query, so the query is there for the calls
  // below.
  if (!impl_->Nearest(from, {2, 4, 2}, &a, &pa) || !impl_->Nearest(to, {2, 4, 2}, &b, &pb)) return false;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(impl_->query->findPath(a, b, F(pa), F(pb), &impl_->filter, polys, &npolys, kMaxPathPolys)) ||
      npolys == 0)
    return false;
  Vec3 end = pb;
  if (polys[npolys - 1] != b)  // partial: as near as the mesh allows
    impl_->query->closestPointOnPoly(polys[npolys - 1], F(pb), &end.x, nullptr);
  float straight[kMaxPathPolys * 3];
  int n = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(F(pa), F(end), polys, npolys, straight, nullptr, nullptr, &n,
                                                    kMaxPathPolys)))
    return false;
  for (int i = 0; i < n; ++i) corners.push_back(V(&straight[i * 3]));
  return !corners.empty();
}

void Navigation::MeshEdges(std::vector<std::pair<Vec3, Vec3>>& edges) const {
  edges.clear();
  const dtNavMesh* mesh = impl_->mesh.get();
  if (!mesh) return;
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    // Tile slots not in use have no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      // The modulo closes the outline: four vertices give 0-1, 1-2, 2-3 and 3-0. An edge shared by
      // two polygons is listed twice.
      for (int k = 0; k < p.vertCount; ++k) {
        const float* v0 = &tile->verts[p.verts[k] * 3];
        const float* v1 = &tile->verts[p.verts[(k + 1) % p.vertCount] * 3];
        edges.emplace_back(V(v0), V(v1));
      }
    }
  }
}

void Navigation::SteeringCorners(const NavMeshAgent& agent, std::vector<Vec3>& corners) const {
  corners.clear();
  if (agent.crowdIndex_ < 0 || !impl_->crowd || !agent.hasPath_) return;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
  for (int i = 0; i < ag->ncorners; ++i) corners.push_back(V(&ag->cornerVerts[i * 3]));
}

// Can be called again for the same agent: it is listed once, and Place ignores it if it is already
// in the crowd.
void Navigation::Register(NavMeshAgent& agent) {
  agent.navigation_ = this;
  auto& list = impl_->agents;
  if (std::none_of(list.begin(), list.end(), [&](const Ref<NavMeshAgent>& r) { return r.get() == &agent; }))
    list.emplace_back(&agent);
  impl_->Place(agent);
}

void Navigation::Unregister(NavMeshAgent& agent) {
  impl_->Unplace(agent);
  // Also sweeps out references whose agent is gone.
  std::erase_if(impl_->agents, [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; });
}

bool Navigation::RequestDestination(NavMeshAgent& agent, const Vec3& target) {
  if (agent.crowdIndex_ < 0) {
    // Kept for when the agent gets onto the mesh.
    agent.destination_ = target;
    agent.wantsDestination_ = true;
    // The target is stored either way; the result only tells whether there is mesh near it.
    return impl_->mesh != nullptr && impl_->Nearest(target, {50, 50, 50}, nullptr, nullptr);
  }
  dtPolyRef ref = 0;
  if (!impl_->Nearest(target, {2, 4, 2}, &ref, nullptr) && !impl_->Nearest(target, {50, 50, 50}, &ref, nullptr))
    return false;
  agent.destination_ = target;
  agent.wantsDestination_ = true;
  // Repeats the two searches above, so it finds the same place, and swaps the target for that
  // point.
  impl_->ApplyTarget(agent);
  return true;
}

// With wantsDestination_ cleared, a later Place does not set off again. The agent keeps its slot
// in the crowd.
void Navigation::ResetPath(NavMeshAgent& agent) {
  agent.wantsDestination_ = false;
  agent.hasPath_ = false;
  agent.remainingDistance_ = 0;
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

// The object moves first, because Place reads its position, and the slot is given up because Place
// ignores a placed agent. On false the object stays at `position`, outside the crowd.
bool Navigation::Warp(NavMeshAgent& agent, const Vec3& position) {
  agent.gameObject().transform().SetPosition(position);
  impl_->Unplace(agent);
  impl_->Place(agent);
  return agent.crowdIndex_ >= 0;
}

void Navigation::AfterUpdate(Runtime&, float dt) {
  Impl& m = *impl_;
  if (!m.crowd) return;
  // A copy: putting an agent back may grow the crowd and renumber the slots.
  const std::vector<NavMeshAgent*> slots = m.slots;
  for (NavMeshAgent* a : slots) {
    if (!a) continue;
    // Moved by someone else (a teleport, a level set-up): on the mesh again there.
    if (glm::distance(a->gameObject().transform().position(), a->placedAt_) > kMovedAway) {
      // Place resumes a wanted destination from the new position.
      m.Unplace(*a);
      m.Place(*a);
      continue;
    }
    dtCrowdAgentParams p = m.ParamsOf(*a);
    m.crowd->updateAgentParameters(a->crowdIndex_, &p);
  }
  // With dt at 0 the crowd stands still, but Follow still runs.
  if (dt > 0) m.crowd->update(dt, nullptr);
  // Walks the live table, not the copy, as the loop above may have changed who holds which slot.
  for (NavMeshAgent* a : m.slots)
    if (a) m.Follow(*a, dt);
}

void Navigation::SceneUnloading(Runtime&) { Clear(); }

}  // namespace lf::platform
