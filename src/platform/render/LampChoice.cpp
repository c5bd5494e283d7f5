#include "platform/render/LampChoice.h"

#include <algorithm>

namespace lf::platform {

int NearestLamps(const std::vector<LampSetup>& lamps, const Vec3& centre, float radius, const LampSetup** out,
                 int max) {
  constexpr int kMost = 32;
  max = std::min(max, kMost);
  if (max <= 0) return 0;
  float dist[kMost] = {};
  int n = 0;
  for (const LampSetup& lamp : lamps) {
    const float d = glm::distance(lamp.position, centre) - radius;
    if (d >= lamp.range || lamp.intensity <= 0 || lamp.colour.x + lamp.colour.y + lamp.colour.z <= 0) continue;
    // Insertion into the short sorted list; a lamp farther than all kept
    // ones of a full list falls off its end.
    int at = n < max ? n++ : max;
    while (at > 0 && dist[at - 1] > d) {
      if (at < max) {
        out[at] = out[at - 1];
        dist[at] = dist[at - 1];
      }
      --at;
    }
    if (at < max) {
      out[at] = &lamp;
      dist[at] = d;
    }
  }
  return n;
}

}  // namespace lf::platform
