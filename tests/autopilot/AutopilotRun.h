#pragma once
// One headless run of the real game with the autopilot at the controls, on
// a fresh progress store, handing back its report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runtime/Game.h"
#include "autopilot/Autopilot.h"

namespace lf::test {

struct AutopilotRun {
  AutopilotReport report;
  std::string reportText;  // what it wrote to its report file
  int exitCode = -1;

  static AutopilotRun Play(int mode, int progression, const std::string& style, uint64_t seed, float budgetSeconds) {
    AutopilotRun run;
    const std::string name = "lf-autopilot-" + std::to_string(mode) + "-" + std::to_string(progression) + "-" + style +
                             "-" + std::to_string(seed) + "-" + std::to_string(::getpid());
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::LaunchOptions o;
    o.headless = true;
    o.mode = mode;
    o.progression = progression;
    o.autopilot = style;
    o.seed = seed;
    o.seedGiven = true;
    o.frames = long(budgetSeconds / o.dt) + 1;
    o.dataDir = dir.string();
    o.autopilotReport = (dir / "report.txt").string();
    {
      app::Game game(o);
      run.exitCode = game.Run();
      if (game.autopilot()) run.report = game.autopilot()->report();
    }
    std::ifstream in(o.autopilotReport);
    std::stringstream text;
    text << in.rdbuf();
    run.reportText = text.str();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
  }
};

}  // namespace lf::test
