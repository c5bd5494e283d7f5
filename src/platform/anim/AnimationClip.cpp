#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace lf::platform {

Vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec4(0);
  if (time <= keys.front().time) return keys.front().value;
  // The first key at or after `time` closes the span it falls in; clips of
  // characters hold many keys, so it is looked for by halves.
  auto it = std::lower_bound(keys.begin() + 1, keys.end(), time,
                             [](const AnimationKey& k, float t) { return k.time < t; });
  if (it == keys.end()) return keys.back().value;
  const AnimationKey& a = *(it - 1);
  const AnimationKey& b = *it;
  const float span = b.time - a.time;
  const float t = span > 0 ? (time - a.time) / span : 1;
  return a.value + (b.value - a.value) * t;
}

float AnimationClip::Duration() const {
  if (length > 0) return length;
  float end = 0;
  for (const auto& t : tracks)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace lf::platform
