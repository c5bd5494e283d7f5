#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

constexpr const char* kStartPanel = "HUD/PanelsCanvas/StartCanvas";

// Straight into the level scene, past the splash and the menu.
app::LaunchOptions LevelScene() {
  app::LaunchOptions options;
  options.scene = "Level";
  return options;
}

// On the very first run the player first looks and walks for a second under
// the tutorial hints; then the start panel comes up, and its button ends
// the tutorial for good.
TEST(StartPanel, FirstRunTutorialThenStart) {
  const std::string script = R"({"events": [
    {"frame": 3,  "drag": "Touchpad", "value": [0.1, 0]},
    {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
    {"frame": 85, "axis": "Joystick", "value": [0, 0]},
    {"frame": 95, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"}]})";
  auto before = ScenarioRun::Play("tutorial-walk", 90, script, {}, LevelScene());
  EXPECT_FALSE(before.Active("HUD/ControlsCanvas/LookHint"));
  EXPECT_FALSE(before.Active("HUD/ControlsCanvas/MoveHint"));
  EXPECT_TRUE(before.Active(kStartPanel));
  EXPECT_EQ(before.StoreInt("GTutorialStep"), 0);

  auto after = ScenarioRun::Play("tutorial-start", 100, script, {}, LevelScene());
  ASSERT_TRUE(after.scriptFailures.empty()) << after.scriptFailures.front();
  EXPECT_EQ(after.StoreInt("GTutorialStep"), 1);
  EXPECT_FALSE(after.Active(kStartPanel));
  EXPECT_TRUE(after.Active("HUD/ControlsCanvas/ActionButtons"));
}

TEST(StartPanel, LaterRunsOpenOnTheStartPanelWithoutHints) {
  auto prepare = ScenarioRun::PastTutorial();
  auto run = ScenarioRun::Play("later-run", 12, "", prepare, LevelScene());
  EXPECT_TRUE(run.Active(kStartPanel));
  EXPECT_FALSE(run.Active("HUD/ControlsCanvas/LookHint"));
  EXPECT_FALSE(run.Active("HUD/ControlsCanvas/MoveHint"));

  auto pressed = ScenarioRun::Play(
      "later-start", 12, R"({"events": [{"frame": 4, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"}]})",
      prepare, LevelScene());
  EXPECT_TRUE(pressed.scriptFailures.empty());
  EXPECT_FALSE(pressed.Active(kStartPanel));
  EXPECT_EQ(pressed.StoreInt("GTutorialStep"), 1);
}

}  // namespace
}  // namespace lf::test
