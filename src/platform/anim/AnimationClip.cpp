#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace lf::platform {

Vec4 AnimationTrack::Sample(float time) const {
  uint32_t hint = 0;
  return Sample(time, hint);
}

Vec4 AnimationTrack::Sample(float time, uint32_t& hint) const {
  if (keys.empty()) return Vec4(0);
  if (time <= keys.front().time) return keys.front().value;
  // The first key at or after `time` closes the span it falls in: the one
  // found last time or the next, or else looked for by halves, as clips of
  // characters hold many keys.
  const size_t n = keys.size();
  auto closes = [&](size_t i) { return i >= 1 && i < n && keys[i - 1].time < time && time <= keys[i].time; };
  size_t i = hint;
  if (!closes(i)) {
    if (closes(i + 1)) {
      ++i;
    } else {
      auto it = std::lower_bound(keys.begin() + 1, keys.end(), time,
                                 [](const AnimationKey& k, float t) { return k.time < t; });
      if (it == keys.end()) return keys.back().value;
      i = size_t(it - keys.begin());
    }
  }
  hint = uint32_t(i);
  const AnimationKey& a = keys[i - 1];
  const AnimationKey& b = keys[i];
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
