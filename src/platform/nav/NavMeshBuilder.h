#pragma once
// Bakes world triangles into the data of a one-tile navigation mesh.
//
//   std::vector<unsigned char> data;
//   std::string error;
//   if (!BuildNavMeshData(vertices, triangles, settings, data, error)) Log::Error("{}", error);
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMeshSettings.h"

namespace lf::platform {

// `triangles` holds three vertex indices per triangle, wound so that the
// front faces outwards. False with `error` saying what went wrong (bad
// settings, no geometry, nothing walkable, an index out of range).
bool BuildNavMeshData(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                      const NavMeshSettings& settings, std::vector<unsigned char>& data, std::string& error);

}  // namespace lf::platform
