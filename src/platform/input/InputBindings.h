#pragma once
// Which keys and gamepad buttons hold which named controls, and which keys
// move: data read from content/input/Bindings.json, so a binding changes
// without touching the input layer.
//
//   {"keys": {"Escape": "Pause", ...},          key names as SDL spells them
//    "moveKeys": {"W": [0, 1], ...},            a step of the "Joystick" axis
//    "padButtons": {"a": "JumpBtn", ...},       gamepad button names as SDL spells them
//    "padLeftTrigger": "SprintBtn"}             held while the trigger is past half
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

struct InputBindings {
  std::map<int, std::string> keys;       // scancode -> control
  std::vector<std::pair<int, Vec2>> moveKeys;  // scancode -> step
  std::map<int, std::string> padButtons;  // SDL game controller button -> control
  std::string padLeftTrigger;

  // False with `error` naming the file and the entry that is wrong; `out`
  // is then left as it was.
  static bool Parse(const std::string& text, const std::string& label, InputBindings& out, std::string& error);
  static bool Load(const std::string& path, InputBindings& out, std::string& error);
  // The content's bindings file.
  static std::string DefaultPath();
};

}  // namespace lf::platform
