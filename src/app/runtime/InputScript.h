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
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace lf::app {

struct ScriptEvent {
  enum class Kind { Press, Hold, Release, Tap, Axis, Drag };
  long frame = 0;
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

}  // namespace lf::app
