#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// A room with a crowbar on a pillar straight ahead and, behind it, a cabinet
// locked with a crowbar lock and holding a stack of 60; the level's target
// is 50. The player presses start, walks up to the pillar, taps interact
// for the crowbar, then holds interact on the lock until the cabinet has
// opened and the stack is taken.
constexpr const char* kScript = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 100, "axis": "Joystick", "value": [0, 0]},
  {"frame": 105, "tap": "Interact"},
  {"frame": 130, "hold": "Interact"}]})";

constexpr const char* kLock = "Room/Cabinet/Door/Lock";
constexpr const char* kStrip = "HUD/HUDCanvas/Inventory";

ScenarioRun PlayFor(const char* name, long frames, const char* script = kScript) {
  return ScenarioRun::PlayTestScene("LockedCabinetRoom.json", name, frames, script, 25);
}

TEST(OpenALockedCabinet, TakeTheCrowbarOpenTheCabinetCollectWhatItHeldAndWin) {
  // The crowbar has flown in and shows in the strip.
  auto armed = PlayFor("armed", 128);
  ASSERT_TRUE(armed.scriptFailures.empty()) << armed.scriptFailures.front();
  EXPECT_EQ(armed.Object("Room/Crowbar"), nullptr);
  const auto* strip = armed.Fields(kStrip, "Inventory");
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ((*strip)["items"].size(), 1u);
  EXPECT_EQ((*strip)["items"][0]["itemType"], 1);
  EXPECT_EQ((*strip)["items"][0]["amount"], 1);
  EXPECT_TRUE(armed.Active(std::string(kStrip) + "/Slots/Slot0"));
  EXPECT_FALSE(armed.Active(std::string(kStrip) + "/EmptyText"));

  // Holding interact on the lock uses the crowbar; the door stays shut for
  // the unlock's delay, and no requirement panel came up on the way.
  auto unlocked = PlayFor("unlocked", 200);
  EXPECT_TRUE((*unlocked.Fields(kLock, "LockRequireItem"))["isUnlocked"].get<bool>());
  EXPECT_TRUE((*unlocked.Fields(kStrip, "Inventory"))["items"].empty());
  EXPECT_TRUE(unlocked.Active(std::string(kStrip) + "/EmptyText"));
  EXPECT_FALSE(unlocked.Active("HUD/PanelsCanvas/RequireItemCanvas"));
  EXPECT_FALSE((*unlocked.Fields("Room/Cabinet/Door", "Mover"))["isOpen"].get<bool>());
  EXPECT_EQ((*unlocked.Fields("HUD", "UIManager"))["tarAchieved"], 0);

  // The door swings open, the stack inside is taken, and the level is won.
  auto won = PlayFor("won", 420);
  EXPECT_TRUE((*won.Fields("Room/Cabinet/Door", "Mover"))["isOpen"].get<bool>());
  EXPECT_EQ(won.Object("Room/Cabinet/Loot"), nullptr);
  EXPECT_EQ((*won.Fields("HUD", "UIManager"))["tarAchieved"], 60);
  EXPECT_TRUE(won.Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_EQ(won.StoreInt("Cash"), 25 + 60);
}

// Holding interact straight through: the crowbar is taken, and the ray
// reaches the lock while the crowbar is still in the air, so the lock asks
// for it. The player declines, lets go, and tries again once it has landed.
constexpr const char* kTooSoon = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 100, "axis": "Joystick", "value": [0, 0]},
  {"frame": 105, "hold": "Interact"},
  {"frame": 124, "release": "Interact"},
  {"frame": 125, "press": "HUD/PanelsCanvas/RequireItemCanvas/Card/DeclineButton"},
  {"frame": 150, "hold": "Interact"}]})";

TEST(OpenALockedCabinet, ALockReachedBeforeTheToolLandsAsksForItAndOpensOnceItHas) {
  auto asked = PlayFor("asked", 120, kTooSoon);
  ASSERT_TRUE(asked.scriptFailures.empty()) << asked.scriptFailures.front();
  EXPECT_TRUE(asked.Active("HUD/PanelsCanvas/RequireItemCanvas"));
  EXPECT_FALSE(asked.Active("HUD/ControlsCanvas"));
  EXPECT_EQ(asked.state["timeScale"], 0.0);
  EXPECT_FALSE((*asked.Fields("Player", "PlayerController"))["isControllable"].get<bool>());
  EXPECT_EQ((*asked.Fields("GameManager", "GameManager"))["currentLockedItem"], kLock);
  EXPECT_EQ((*asked.Fields("HUD/PanelsCanvas/RequireItemCanvas/Card/ToolFrame/ToolIcon", "Image"))["sprite"], "crowbar");
  EXPECT_FALSE((*asked.Fields(kLock, "LockRequireItem"))["isUnlocked"].get<bool>());
  EXPECT_NE(asked.Object("Room/Crowbar"), nullptr) << "the crowbar hangs in the air while time stands still";

  auto declined = PlayFor("declined", 140, kTooSoon);
  ASSERT_TRUE(declined.scriptFailures.empty()) << declined.scriptFailures.front();
  EXPECT_FALSE(declined.Active("HUD/PanelsCanvas/RequireItemCanvas"));
  EXPECT_TRUE(declined.Active("HUD/ControlsCanvas"));
  EXPECT_EQ(declined.state["timeScale"], 1.0);
  EXPECT_TRUE((*declined.Fields("Player", "PlayerController"))["isControllable"].get<bool>());
  EXPECT_EQ((*declined.Fields(kStrip, "Inventory"))["items"].size(), 1u) << "the crowbar has landed";

  auto opened = PlayFor("opened", 160, kTooSoon);
  EXPECT_TRUE((*opened.Fields(kLock, "LockRequireItem"))["isUnlocked"].get<bool>());
  EXPECT_TRUE((*opened.Fields(kStrip, "Inventory"))["items"].empty());
}

}  // namespace
}  // namespace lf::test
