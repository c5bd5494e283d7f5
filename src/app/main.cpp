// Lightfingers: parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/runtime/Game.h"
#include "app/runtime/LaunchOptions.h"
#include "platform/core/AppVersion.h"
#include "app/runtime/SdkServices.h"
#include "levels/validate/LevelValidator.h"
#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
  // The program's own name is skipped; only the arguments after it are parsed.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = lf::app::ParseLaunchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "lightfingers: %s\n", error.c_str());
    return 2;
  }
  // Help is tested first, so it wins when the version is asked for too.
  if (options->help) {
    std::fputs(lf::app::LaunchUsage(), stdout);
    return 0;
  }
  if (options->version) {
    // The length is passed along, so the text needs no terminating zero.
    std::printf("lightfingers %.*s\n", int(lf::platform::AppVersion().size()), lf::platform::AppVersion().data());
    return 0;
  }
  if (options->analyticsReport) return lf::app::PrintAnalyticsReport(*options);
  if (options->validate) {
    // Validation returns without a Game, whose Start otherwise sets the content root, so it is set
    // here.
    if (!options->contentDir.empty()) lf::platform::Runtime::SetContentRoot(options->contentDir);
    return lf::RunValidation(options->scene, options->sceneFile, stdout, stderr);
  }
  lf::app::Game game(*options);
  return game.Run();
}
