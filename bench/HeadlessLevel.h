#pragma once
// Launch options for a benchmark of the level scene: headless, seeded, and
// with a data folder of its own under the temp directory.
#include <filesystem>
#include <string>

#include "app/runtime/Game.h"

namespace lf::bench {

inline app::LaunchOptions HeadlessLevel(const std::string& dataDirName) {
  app::LaunchOptions o;
  o.headless = true;
  o.scene = "Level";
  o.seedGiven = true;
  o.seed = 1;
  o.dataDir = (std::filesystem::temp_directory_path() / dataDirName).string();
  return o;
}

}  // namespace lf::bench
