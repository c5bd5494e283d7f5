#pragma once
// Keyframed animation of UI and transform properties, written in scene
// files as part of an Animator:
//   {"name": "Add", "length": 0.6,
//    "tracks": [{"path": "", "property": "scale",
//                "keys": [{"time": 0, "value": [0.5, 0.5, 1, 0]}, {"time": 0.2, "value": [1.2, 1.2, 1, 0]}]}],
//    "events": [{"time": 0.6, "event": {"calls": [...]}}]}
// Properties: "position" (a RectTransform's anchoredPosition, else the
// transform's local position), "scale" and "rotation" (local, degrees) of
// the transform, "opacity" (x; a CanvasGroup), "color" (rgba of a Text or
// Image), "alpha" (x), "fill" (x, an Image's fill amount), "active" (x > 0.5).
// Values between keys blend linearly; before the first key and after the
// last the nearest key holds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/SceneEvent.h"

namespace lf::platform {

struct AnimationKey {
  float time = 0;
  Vec4 value{0, 0, 0, 0};
  void Reflect(Fields& f) {
    LF_FIELD(f, time);
    LF_FIELD(f, value);
  }
};

struct AnimationTrack {
  std::string path;      // object below the animator's ("" for its own, "Icon/Glow")
  std::string property;
  std::vector<AnimationKey> keys;  // by ascending time
  void Reflect(Fields& f) {
    LF_FIELD(f, path);
    LF_FIELD(f, property);
    LF_FIELD(f, keys);
  }
  Vec4 Sample(float time) const;
  // The same value; `hint` keeps the span found, where a player's next
  // sample most likely falls, so it is looked for only when it moved on.
  Vec4 Sample(float time, uint32_t& hint) const;
};

// Scene calls made when the clip's time passes `time`.
struct AnimationEvent {
  float time = 0;
  SceneEvent event;
  void Reflect(Fields& f) {
    LF_FIELD(f, time);
    LF_FIELD(f, event);
  }
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0: the time of the last key or event
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  void Reflect(Fields& f) {
    LF_FIELD(f, name);
    LF_FIELD(f, length);
    LF_FIELD(f, tracks);
    LF_FIELD(f, events);
  }
  float Duration() const;
};

}  // namespace lf::platform
