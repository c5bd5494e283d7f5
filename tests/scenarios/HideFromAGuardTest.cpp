#include <gtest/gtest.h>

#include <cmath>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// A corridor with a wardrobe on its north wall. The player starts in front
// of it, facing it; a guard walks the corridor past the wardrobe's front,
// there and back. The player taps interact to hide before the guard comes
// by, and again to step out after it has gone.
constexpr const char* kHide = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 10, "tap": "Interact"},
  {"frame": 700, "tap": "Interact"}]})";
// The same player, who stays out in the open.
constexpr const char* kStayOut = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"}]})";

ScenarioRun PlayFor(const char* name, const char* script, long frames) {
  return ScenarioRun::PlayTestScene("WardrobeCorridor.json", name, frames, script);
}

int Lives(const ScenarioRun& run) { return (*run.Fields("Player", "HealthSystem"))["totalLives"].get<int>(); }

TEST(HideFromAGuard, TheGuardWalksPastTheWardrobeAndThePlayerStepsOutUnseen) {
  // Five and a half seconds in, the guard has walked past the wardrobe.
  auto passing = PlayFor("passing", kHide, 330);
  EXPECT_GT((*passing.Object("Room/Guard"))["position"][0].get<float>(), 1.5f) << "the guard did not come by";
  EXPECT_TRUE((*passing.Fields("Player", "PlayerController"))["isHiding"].get<bool>());
  EXPECT_FALSE((*passing.Fields("Room/Guard", "EnemyAI"))["isChasing"].get<bool>());

  auto hidden = PlayFor("hidden", kHide, 690);
  ASSERT_TRUE(hidden.scriptFailures.empty()) << hidden.scriptFailures.front();
  const auto& pc = *hidden.Fields("Player", "PlayerController");
  EXPECT_TRUE(pc["isHiding"].get<bool>());
  const auto& ai = *hidden.Fields("Room/Guard", "EnemyAI");
  EXPECT_FALSE(ai["isChasing"].get<bool>());
  EXPECT_EQ(Lives(hidden), 3);

  auto out = PlayFor("out", kHide, 705);
  EXPECT_FALSE((*out.Fields("Player", "PlayerController"))["isHiding"].get<bool>());
  const auto& at = (*out.Object("Player"))["position"];
  EXPECT_NEAR(at[0].get<float>(), 0.0f, 0.05f);
  EXPECT_NEAR(at[2].get<float>(), -2.6f, 0.05f) << "not back where the player stood";
  EXPECT_EQ(Lives(out), 3);
}

// Without hiding, the same guard sees the player and strikes: the hiding
// is what kept the player safe above.
TEST(HideFromAGuard, APlayerInTheOpenIsCaught) {
  auto caught = PlayFor("caught", kStayOut, 690);
  EXPECT_LT(Lives(caught), 3);
}

}  // namespace
}  // namespace lf::test
