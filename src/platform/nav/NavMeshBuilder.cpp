/*
 * Bakes a triangle soup into one Detour tile by running the Recast stages in order: height field,
 * compact field, regions, contours, polygons and detail mesh. Each stage reads what the one before
 * it produced, so the order is fixed and the first failure ends the bake with its own message. The
 * input is checked in full before Recast sees it, and the output is filled only after the last
 * stage has succeeded.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <memory>

#include "platform/core/Format.h"

namespace lf::platform {

namespace {

// Frees a Recast object when the bake leaves, whichever way it leaves.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* p) : p(p) {}
  ~Owned() { Free(p); }
  // Two copies would free the same object twice.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T& operator*() const { return *p; }
  explicit operator bool() const { return p != nullptr; }
};

// Rejects NaN and infinity as well as zero and negatives, since these values become divisors and
// grid sizes.
bool Positive(float v) { return std::isfinite(v) && v > 0; }

bool CheckSettings(const NavMeshSettings& s, std::string& error) {
  if (!Positive(s.cellSize) || !Positive(s.cellHeight)) {
    error = Format("navigation mesh: cell size {} and cell height {} must be positive", s.cellSize, s.cellHeight);
    return false;
  }
  if (!Positive(s.agentRadius) || !Positive(s.agentHeight) || !(s.agentMaxClimb >= 0)) {
    error = Format("navigation mesh: agent radius {} and height {} must be positive, climb {} not negative",
                   s.agentRadius, s.agentHeight, s.agentMaxClimb);
    return false;
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
    error = Format("navigation mesh: agent slope {} must be from 0 to below 90 degrees", s.agentMaxSlope);
    return false;
  }
  return true;
}

}  // namespace

bool BuildNavMeshData(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                      const NavMeshSettings& s, std::vector<unsigned char>& data, std::string& error) {
  // Cleared first, so a failed bake leaves no data of an earlier one behind.
  data.clear();
  if (!CheckSettings(s, error)) return false;
  if (vertices.empty() || triangles.size() < 3) {
    error = "navigation mesh: there is no geometry to bake";
    return false;
  }
  if (triangles.size() % 3 != 0) {
    error = Format("navigation mesh: {} triangle indices is not a whole number of triangles", triangles.size());
    return false;
  }
  // Recast uses the indices without checking them, so a bad one would read outside the vertex
  // array. The test for negatives comes first because the cast to size_t would turn them into huge
  // values.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size()) {
      error = Format("navigation mesh: triangle index {} at {} is outside the {} vertices", triangles[i], i,
                     vertices.size());
      return false;
    }

  // Reads the vertices as one run of floats, which needs Vec3 to be exactly x, y, z with no
  // padding.
  const float* verts = &vertices[0].x;
  const int nv = int(vertices.size());
  const int nt = int(triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants whole cells, and each rounding goes to the strict side: headroom and wall
  // distance up, climb down. With cells of 0.1 by 0.05, a height of 1.92 is 38.4 and becomes 39, a
  // climb of 0.38 is 7.6 and becomes 7, and a radius of 0.45 is 4.5 and becomes 5.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  // Twelve world units in cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = int(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells, so their world size follows cellSize: 64 cells of 0.1 cover 0.64 square
  // units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is also the most vertices Detour accepts in a polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch * 1;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "navigation mesh: nothing in the geometry is walkable: it has no extent across the floor";
    return false;
  }
  // Multiplied as double because the product of two ints could overflow. The limit is 67,108,864
  // cells, which a grid of 8192 by 8192 just meets.
  if (double(cfg.width) * cfg.height > 64.0 * 1024 * 1024) {
    error = Format("navigation mesh: a grid of {} x {} cells is out of bounds", cfg.width, cfg.height);
    return false;
  }

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "navigation mesh: out of memory for the height field";
    return false;
  }
  // Zero is Recast's unwalkable area; the next call marks only triangles whose normal points up
  // within the slope limit, so the winding matters.
  std::vector<unsigned char> areas(size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    error = "navigation mesh: the triangles could not be rasterised";
    return false;
  }
  // This filter makes low obstacles walkable again when they can be stepped onto, so it runs
  // before the ledge filter, whose result it would otherwise override.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  // The chain stops at the first failure. Eroding by the radius comes before the regions, so the
  // finished mesh is where the agent's centre may be, and queries can treat the agent as a point.
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "navigation mesh: the walkable regions could not be built";
    return false;
  }
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "navigation mesh: the region outlines could not be built";
    return false;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "navigation mesh: the polygons could not be built";
    return false;
  }
  // Building polygons can succeed with none, for example when all the ground is too steep.
  if ((*pmesh).npolys == 0) {
    error = "navigation mesh: nothing in the geometry is walkable";
    return false;
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "navigation mesh: the height detail could not be built";
    return false;
  }

  // Every walkable polygon may be walked.
  rcPolyMesh& pm = *pmesh;
  // Detour's query filters skip polygons with no flag bit set, so without this no path would be
  // found.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = (*dmesh).meshes;
  params.detailVerts = (*dmesh).verts;
  params.detailVertsCount = (*dmesh).nverts;
  params.detailTris = (*dmesh).tris;
  params.detailTriCount = (*dmesh).ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* navData = nullptr;
  int navDataSize = 0;
  // Detour indexes a tile's vertices with 16 bits, so a very large or detailed level can fail here
  // after every Recast stage has passed.
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
    error = Format("navigation mesh: {} polygons could not be packed (too many vertices for one tile?)", pm.npolys);
    return false;
  }
  // Detour allocated the buffer, so it is copied out and given back through dtFree; the caller
  // owns only the vector.
  data.assign(navData, navData + navDataSize);
  dtFree(navData);
  return true;
}

}  // namespace lf::platform
