/*
 * Draws uniform numbers from the seeded engine; an empty or reversed range returns min without
 * advancing it.
 */
#include "platform/core/Random.h"

namespace lf::platform {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The distribution excludes its upper bound, so the bound moves one float up to make max
  // reachable.
  std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
  float v = d(engine_);
  return v > max ? max : v;
}

}  // namespace lf::platform
