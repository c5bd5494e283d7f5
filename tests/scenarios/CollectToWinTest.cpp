#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// A room with one stack of 60 on a pillar straight ahead of the start point,
// beyond the ray's reach; the level's target is 50. The player presses
// start, walks up to the pillar and holds interact.
constexpr const char* kScript = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 100, "axis": "Joystick", "value": [0, 0]},
  {"frame": 105, "hold": "Interact"}]})";

ScenarioRun PlayFor(const char* name, long frames) {
  return ScenarioRun::PlayTestScene("CollectRoom.json", name, frames, kScript, 25);
}

TEST(CollectToWin, WalkToTheLootCollectItAndWinAfterTheDelay) {
  // Just after the grab: the tally shows it, the win is not there yet.
  auto grabbed = PlayFor("grab", 110);
  ASSERT_TRUE(grabbed.scriptFailures.empty()) << grabbed.scriptFailures.front();
  const auto* hud = grabbed.Fields("HUD", "UIManager");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ((*hud)["tarAchieved"], 60);
  EXPECT_FALSE(grabbed.Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_EQ(grabbed.StoreInt("Cash"), 25);

  // 1.5 s of game time after the grab the level is won and the cash credited.
  auto won = PlayFor("win", 210);
  EXPECT_TRUE(won.Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_FALSE(won.Active("HUD/PanelsCanvas/DeathCanvas"));
  EXPECT_EQ(won.StoreInt("Cash"), 25 + 60);
  EXPECT_EQ(won.Object("Room/Loot"), nullptr);  // flew to the player and is gone
  EXPECT_EQ(won.state["timeScale"], 0.0);       // the next button froze the level
}

}  // namespace
}  // namespace lf::test
