#pragma once
// Which lamps light a mesh: those whose reach touches the ball around it,
// nearest first (by the distance from the lamp to the ball's surface), at
// most `max` of them (and never more than 32). Lamps without light are left out.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

// Writes pointers into `lamps` to `out` (room for `max`); returns how many.
int NearestLamps(const std::vector<LampSetup>& lamps, const Vec3& centre, float radius, const LampSetup** out,
                 int max);

}  // namespace lf::platform
