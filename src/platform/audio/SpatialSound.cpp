/*
 * Turns the offset from listener to source into a gain by its length and a pan by its direction.
 */
#include "platform/audio/SpatialSound.h"

#include <algorithm>
#include <cmath>

namespace lf::platform {

namespace {
constexpr float kMaxPan = 0.8f;
}

SpatialMix Spatialize(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance, float maxDistance) {
  SpatialMix m;
  const Vec3 to = source - listener;
  const float d = glm::length(to);
  const float near = std::max(minDistance, 1e-3f);
  // A maxDistance not beyond near is ignored; the gain then falls without reaching 0.
  if (d >= maxDistance && maxDistance > near) {
    m.gain = 0;
  } else if (d > near) {
    // With near 1.5, a sound 6 away gets 0.25.
    m.gain = near / d;
  }
  const float rightLength = glm::length(listenerRight);
  if (d > 1e-4f && rightLength > 1e-6f) m.pan = kMaxPan * std::clamp(glm::dot(to / d, listenerRight / rightLength), -1.0f, 1.0f);
  return m;
}

}  // namespace lf::platform
