#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace lf::platform {

Vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec4(0);
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      const float t = span > 0 ? (time - a.time) / span : 1;
      return a.value + (b.value - a.value) * t;
    }
  }
  return keys.back().value;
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
