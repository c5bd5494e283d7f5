#pragma once
// Where the game keeps the player's files: $XDG_DATA_HOME/lightfingers,
// else ~/.local/share/lightfingers, else the current folder. The command
// line (--data-dir) and tests override it.
#include <string>

namespace lf::platform {

class DataDirectory {
 public:
  static std::string Path();
  // An empty text clears the override.
  static void SetOverride(std::string dir);
};

}  // namespace lf::platform
