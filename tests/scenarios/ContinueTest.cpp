#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// The collect room with a target of 0: the level is won 1.5 s after it starts.
std::string WinAtOnceScene(const std::filesystem::path& folder) {
  std::ifstream in(LF_TEST_DIR "/scenarios/CollectRoom.json");
  std::ostringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  const std::string target = "\"targetCash\": 50";
  scene.replace(scene.find(target), target.size(), "\"targetCash\": 0");
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / "WinAtOnce.json";
  std::ofstream(path) << scene;
  return path.string();
}

// After a win the end screen's Continue button advances the stored progress
// and, through the loading screen, brings up the level again at the next
// progression.
TEST(Continue, AfterAWinTheNextProgressionComesUp) {
  app::LaunchOptions options;
  options.sceneFile = WinAtOnceScene(std::filesystem::temp_directory_path() / ("lf-continue-scene-" + std::to_string(::getpid())));
  // The loading screen takes 150 frames from the press at frame 130.
  auto run = ScenarioRun::Play("continue", 300, R"({"events": [
      {"frame": 3, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 130, "press": "HUD/PanelsCanvas/EndResults/NextButton"}]})",
                               ScenarioRun::PastTutorial(), options);
  ASSERT_TRUE(run.scriptFailures.empty()) << run.scriptFailures.front();
  EXPECT_EQ(run.state["scene"], "Level");
  EXPECT_EQ(run.StoreInt("GModeProgress0"), 1);
  EXPECT_TRUE(run.Active("Flat"));
  EXPECT_EQ((*run.Fields("HUD", "UIManager"))["targetCash"], ScenarioRun::LevelTarget(0, 1));  // the flat's second level
  EXPECT_EQ(run.state["timeScale"], 1.0);
  EXPECT_TRUE(run.Active("HUD/PanelsCanvas/StartCanvas"));
}

}  // namespace
}  // namespace lf::test
