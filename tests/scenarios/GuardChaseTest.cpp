#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// A hall 10 wide and 24 long. A guard walks the east lane (x = 3) between
// z = -10 and z = -1, looking along it; its cone (80 degrees, 8 units)
// never reaches the west lane (x = -3). Loot of 60 stands on a pillar near
// the start in the east half, loot of 120 at the far end of the west lane;
// the target is 100.
ScenarioRun PlayHall(const char* name, long frames, const char* script) {
  return ScenarioRun::PlayTestScene("GuardHall.json", name, frames, script, 10);
}

std::string Describe(const ScenarioRun& run) {
  const auto* guard = run.Object("Hall/Guard");
  const auto* player = run.Object("Player");
  const auto* sm = run.Fields("Hall/Guard", "StateManager");
  const auto* health = run.Fields("Player", "HealthSystem");
  const auto* hud = run.Fields("HUD", "UIManager");
  if (!guard || !player || !sm || !health || !hud) return "(objects missing)";
  return "guard at " + (*guard)["position"].dump() + " in " + (*sm)["currentState"].dump() + ", player at " +
         (*player)["position"].dump() + " with " + (*health)["totalLives"].dump() + " lives and " +
         (*hud)["tarAchieved"].dump() + " collected";
}

// Takes the near loot, then walks on up the east lane into the guard's way
// and stands there.
constexpr const char* kCareless = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [1, 0]},
  {"frame": 30, "axis": "Joystick", "value": [0, 1]},
  {"frame": 76, "axis": "Joystick", "value": [0, 0]},
  {"frame": 78, "hold": "Interact"},
  {"frame": 100, "release": "Interact"},
  {"frame": 102, "axis": "Joystick", "value": [1, 0]},
  {"frame": 120, "axis": "Joystick", "value": [0, 1]},
  {"frame": 180, "axis": "Joystick", "value": [0, 0]}]})";

// Keeps to the west lane all the way to the far loot.
constexpr const char* kCareful = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [-1, 0]},
  {"frame": 56, "axis": "Joystick", "value": [0, 1]},
  {"frame": 272, "axis": "Joystick", "value": [0, 0]},
  {"frame": 274, "hold": "Interact"}]})";

std::string StateOf(const ScenarioRun& run) {
  const auto* sm = run.Fields("Hall/Guard", "StateManager");
  return sm ? (*sm)["currentState"].get<std::string>() : "";
}
int Lives(const ScenarioRun& run) { return (*run.Fields("Player", "HealthSystem"))["totalLives"].get<int>(); }
std::string Label(const ScenarioRun& run) {
  return (*run.Fields("HUD/HUDCanvas/PlayerState", "Text"))["text"].get<std::string>();
}
std::string Music(const ScenarioRun& run) { return (*run.Fields("Audio/Music", "AudioSource"))["clip"].get<std::string>(); }

TEST(GuardChase, ACarelessPlayerIsSeenChasedStruckThreeTimesAndLoses) {
  auto chased = PlayHall("careless-chased", 600, kCareless);
  ASSERT_TRUE(chased.scriptFailures.empty()) << chased.scriptFailures.front();
  EXPECT_EQ(StateOf(chased), "Chase") << Describe(chased);
  EXPECT_EQ(Label(chased), "Caution!");
  EXPECT_EQ(Music(chased), "music_alert");
  EXPECT_EQ(Lives(chased), 3);

  auto struck = PlayHall("careless-struck", 700, kCareless);
  EXPECT_EQ(StateOf(struck), "Attack") << Describe(struck);
  EXPECT_EQ(Label(struck), "Danger!!");
  EXPECT_LT(Lives(struck), 3);

  // The third swing has landed; the lose screen waits its two seconds.
  auto dead = PlayHall("careless-dead", 880, kCareless);
  EXPECT_EQ(Lives(dead), 0) << Describe(dead);
  EXPECT_TRUE((*dead.Fields("Player", "HealthSystem"))["isDead"].get<bool>());
  EXPECT_FALSE(dead.Active("HUD/PanelsCanvas/DeathCanvas"));
  EXPECT_EQ(dead.StoreInt("Cash"), 10);

  auto lost = PlayHall("careless-lost", 1100, kCareless);
  EXPECT_TRUE(lost.Active("HUD/PanelsCanvas/DeathCanvas")) << Describe(lost);
  EXPECT_FALSE(lost.Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_EQ((*lost.Fields("HUD", "UIManager"))["tarAchieved"], 60);
  EXPECT_EQ(lost.StoreInt("Cash"), 10 + 60);  // credited once, on the loss
  // The guard that struck stopped where it stood.
  EXPECT_FALSE((*lost.Object("Hall/Guard"))["components"].empty());
  for (const auto& c : (*lost.Object("Hall/Guard"))["components"]) {
    if (c["type"] == "EnemyAI" || c["type"] == "StateManager") {
      EXPECT_FALSE(c["enabled"].get<bool>()) << c["type"];
    }
  }
}

TEST(GuardChase, ACarefulPlayerKeepsOutOfTheConeWalksPastAndWins) {
  auto won = PlayHall("careful", 420, kCareful);
  ASSERT_TRUE(won.scriptFailures.empty()) << won.scriptFailures.front();
  EXPECT_TRUE(won.Active("HUD/PanelsCanvas/WinCanvas")) << Describe(won);
  EXPECT_FALSE(won.Active("HUD/PanelsCanvas/DeathCanvas"));
  EXPECT_EQ(Lives(won), 3);
  EXPECT_NE(StateOf(won), "Chase");
  EXPECT_NE(StateOf(won), "Attack");
  EXPECT_EQ(Music(won), "music_normal");
  EXPECT_EQ(won.StoreInt("Cash"), 10 + 120);
  // The guard did walk its round meanwhile: it left its first place.
  const auto& at = (*won.Object("Hall/Guard"))["position"];
  EXPECT_LT(at[2].get<float>(), -5.0f);
}

}  // namespace
}  // namespace lf::test
