#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// The bank on Expert (mode 3, progression 4), its four guards on their
// rounds. The player walks from the start up to the information desk and
// opens the door ahead into the corridor, then stands there in the line
// that runs through the corridor into the vault.
constexpr const char* kOpensTheDoorAndWaits = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 44, "axis": "Joystick", "value": [0, 0]},
  {"frame": 46, "hold": "Interact"},
  {"frame": 50, "release": "Interact"}]})";

constexpr const char* kGuards[] = {"Bank/Guards/ExpertVaultGuard", "Bank/Guards/ExpertOfficesGuard",
                                   "Bank/Guards/ExpertSecurityGuard", "Bank/Guards/ExpertAnnexGuard"};

ScenarioRun PlayBank(const std::string& name, long frames, const char* script) {
  app::LaunchOptions options;
  options.mode = 3;
  options.progression = 4;
  return ScenarioRun::Play(name, frames, script, ScenarioRun::PastTutorial(10), options);
}

// How many of the guards on duty are in `state`.
int GuardsIn(const ScenarioRun& run, const std::string& state) {
  int n = 0;
  for (const char* g : kGuards) {
    const auto* sm = run.Fields(g, "StateManager");
    if (sm && (*sm)["currentState"] == state) ++n;
  }
  return n;
}

std::string Describe(const ScenarioRun& run) {
  std::string out;
  if (const auto* p = run.Object("Player")) out += "player at " + (*p)["position"].dump();
  for (const char* g : kGuards) {
    const auto* o = run.Object(g);
    const auto* sm = run.Fields(g, "StateManager");
    if (o && sm) out += std::string("; ") + g + " at " + (*o)["position"].dump() + " in " + (*sm)["currentState"].dump();
  }
  return out;
}

int Lives(const ScenarioRun& run) { return (*run.Fields("Player", "HealthSystem"))["totalLives"].get<int>(); }
std::string Label(const ScenarioRun& run) {
  return (*run.Fields("HUD/HUDCanvas/PlayerState", "Text"))["text"].get<std::string>();
}

TEST(BankGuards, APlayerWhoOpensTheCorridorDoorAndWaitsIsSeenStruckAndLoses) {
  // Every guard of the progression is on duty, and all four walk.
  auto start = PlayBank("bank-start", 2, "");
  for (const char* g : kGuards) EXPECT_TRUE(start.Active(g)) << g;

  auto chased = PlayBank("bank-chased", 450, kOpensTheDoorAndWaits);
  ASSERT_TRUE(chased.scriptFailures.empty()) << chased.scriptFailures.front();
  EXPECT_GE(GuardsIn(chased, "Chase"), 1) << Describe(chased);
  EXPECT_EQ(Label(chased), "Caution!");
  EXPECT_EQ(Lives(chased), 3);

  auto struck = PlayBank("bank-struck", 700, kOpensTheDoorAndWaits);
  EXPECT_GE(GuardsIn(struck, "Attack"), 1) << Describe(struck);
  EXPECT_EQ(Label(struck), "Danger!!");
  EXPECT_LT(Lives(struck), 3);

  auto lost = PlayBank("bank-lost", 1000, kOpensTheDoorAndWaits);
  EXPECT_EQ(Lives(lost), 0) << Describe(lost);
  EXPECT_TRUE(lost.Active("HUD/PanelsCanvas/DeathCanvas")) << Describe(lost);
  EXPECT_FALSE(lost.Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_EQ(lost.StoreInt("Cash"), 10);  // nothing taken, nothing credited
}

}  // namespace
}  // namespace lf::test
