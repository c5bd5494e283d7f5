#include <gtest/gtest.h>

#include <fstream>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / ("lf-bad-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path) << text;
  return path.string();
}

// The game refuses to start on a broken scene or script and says exactly
// what is wrong and where, instead of crashing or running half a level.
TEST(BadInput, RefusedWithTheFileAndPlaceNamed) {
  struct Case {
    std::string scene, script, fragment;
  };
  const std::string goodScene = R"({"objects": [{"name": "A"}]})";
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Teleporter"}]}]})", "",
       "/objects/0/components/0/type: unknown component type \"Teleporter\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "CashItem", "minValue": "lots"}]}]})", "",
       "/objects/0/components/0/minValue: expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "GameManager", "playerController": "Nobody"}]}]})",
       "", "/objects/0/components/0/playerController: dangling reference"},
      {goodScene, R"({"events": [{"frame": 0, "tap": "JumpBtn"}]})", "/events/0/frame"},
  };
  for (const auto& c : cases) {
    app::LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / "lf-bad-data").string();
    o.sceneFile = WriteTemp("scene.json", c.scene);
    if (!c.script.empty()) o.script = WriteTemp("script.json", c.script);
    app::Game game(o);
    std::string error;
    EXPECT_FALSE(game.Start(error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lf::test
