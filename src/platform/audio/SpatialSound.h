#pragma once
// How loud, and from which side, a sound at a place in the world reaches a
// listener. Full volume up to `minDistance`, then falling with the inverse
// of the distance, and silent from `maxDistance` on; the pan follows the
// side the sound is on relative to the listener's right (-1 all left,
// 1 all right), softened so a sound beside the head still reaches both ears.
#include "platform/core/Math.h"

namespace lf::platform {

struct SpatialMix {
  float gain = 1;
  float pan = 0;
};

SpatialMix Spatialize(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance, float maxDistance);

}  // namespace lf::platform
