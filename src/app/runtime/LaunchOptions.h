#pragma once
// What the command line asks of a run of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf::app {

// Frames a headless bot's run may take when --frames is not given: twenty
// minutes of game time at the default frame time.
inline constexpr long kAutopilotFrameBudget = 20 * 60 * 60;

struct LaunchOptions {
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  float dt = 1.0f / 60.0f;     // fixed frame time of headless runs
  uint64_t seed = 0;           // 0: seeded from the clock (windowed) or 1 (headless)
  bool seedGiven = false;
  std::string dumpState;       // file, or "-" for standard output
  std::string script;
  std::string record;  // write a replay of the run to this file
  std::string replay;  // play this replay instead of taking input
  std::string dataDir;
  std::string contentDir;
  std::string scene;      // empty: "Splash", or "Level" when --mode picks a level
  std::string sceneFile;  // a scene file outside content/, named after its stem
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string screenshot;
  // Frames per second to hold in a window: unset, the display's rate where
  // the swap does not wait for it; 0, as fast as it goes (no vsync).
  std::optional<int> fpsCap;
  // Samples per pixel; unset, chosen by the renderer (none on software GL).
  std::optional<int> multisample;
  std::optional<int> mode;         // counted from 1
  std::optional<int> progression;  // counted from 1
  bool verbose = false;
  std::string inspect;  // open the inspector (F1) on the object at this path
  bool guardSenses = false;  // the debug view of what guards sense, from the start
  bool frameStats = false;   // print where the frame time went, at exit
  bool help = false;
  bool version = false;
  bool analyticsReport = false;  // print what the local analytics kept and exit
  bool validate = false;         // check the scenes' designer rules and exit
  // A bot plays the level through the touch controls: "patient" or "careless".
  std::string autopilot;
  std::string autopilotReport;  // where its report goes; empty: standard output
};

// Parses argv (without the program name). On a bad argument returns
// nullopt and sets `error` to a message naming it.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
const char* LaunchUsage();

}  // namespace lf::app
