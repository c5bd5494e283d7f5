#pragma once
// An input script: what the player does, frame by frame, in a headless or
// windowed run. The file is JSON:
//
//   {"events": [
//     {"frame": 5,  "press": "HUD/StartCanvas/Card/StartButton"},  // click a UI button by object path
//     {"frame": 10, "axis": "Joystick", "value": [0, 1]},          // two-axis control held at a value
//     {"frame": 10, "hold": "SprintBtn"},                          // button held from this frame on
//     {"frame": 70, "release": "SprintBtn"},
//     {"frame": 80, "tap": "CrouchBtn"},                           // down for this one frame
//     {"frame": 90, "drag": "Touchpad", "value": [0.2, 0]}         // one frame of look drag
//   ]}
//
// Frames count from 1, the first frame of the run. Events of a frame apply
// before anything else in it, in file order.
//
// Checked when read: only the key "events" at the top; a whole frame number
// from 1 to kMaxScriptFrame; hold, release and tap name a button the
// touch-controls layer knows ("SprintBtn", "CrouchBtn", "JumpBtn",
// "Interact", "Pause"), axis and drag a two-axis control ("Joystick",
// "Touchpad"); axis values are clamped to [-1, 1], a drag beyond
// kMaxScriptDrag in a frame is refused. Files above 16 MiB are refused.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace lf::app {

inline constexpr long kMaxScriptFrame = 100'000'000;  // over 19 days at 60 frames a second
inline constexpr float kMaxScriptDrag = 1000;

struct ScriptEvent {
  enum class Kind { Press, Hold, Release, Tap, Axis, Drag };
  long frame = 0;
  size_t index = 0;  // position in the file's "events"
  Kind kind = Kind::Press;
  std::string target;  // control name, or object path for Press
  platform::Vec2 value{0, 0};
};

struct InputScript {
  std::vector<ScriptEvent> events;  // sorted by frame, file order kept within a frame
};

// False with `error` naming the file and the event on a bad script.
bool ParseInputScript(const std::string& text, const std::string& label, InputScript& out, std::string& error);
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);
// The events that a run of `lastFrame` frames never reaches, in frame order.
std::vector<const ScriptEvent*> EventsAfter(const InputScript& script, long lastFrame);

}  // namespace lf::app
