#pragma once
// The shape of the walker a navigation mesh is baked for, and the grid the
// bake works on. Distances in world units, the slope in degrees.
#include "platform/core/Fields.h"

namespace lf::platform {

struct NavMeshSettings {
  float agentRadius = 0.4f;   // walls and furniture are kept this far away
  float agentHeight = 1.9f;   // the least headroom a walkable place has
  float agentMaxClimb = 0.35f;// ledges up to this height are stepped over
  float agentMaxSlope = 45;   // steeper ground is not walkable
  float cellSize = 0.1f;      // across the floor
  float cellHeight = 0.05f;   // upwards

  void Reflect(Fields& f) {
    LF_FIELD(f, agentRadius);
    LF_FIELD(f, agentHeight);
    LF_FIELD(f, agentMaxClimb);
    LF_FIELD(f, agentMaxSlope);
    LF_FIELD(f, cellSize);
    LF_FIELD(f, cellHeight);
  }
};

}  // namespace lf::platform
