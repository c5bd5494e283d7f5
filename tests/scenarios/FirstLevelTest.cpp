#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// The very first level a new player meets (the flat on Easy, tutorial done):
// walking straight ahead from the start, the way anyone tries the controls
// first, must not run into a guard's view. Every guard of the level is
// asked, whatever its round, at several moments of the walk.
TEST(FirstLevel, WalkingStraightAheadFromTheStartIsNotSeen) {
  app::LaunchOptions options;
  options.scene = "Level";
  for (long frames : {240L, 420L, 600L}) {
    SCOPED_TRACE(frames);
    auto run = ScenarioRun::Play("first-walk-" + std::to_string(frames), frames, R"({"events": [
      {"frame": 3, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 5, "axis": "Joystick", "value": [0, 1]}]})",
                                 ScenarioRun::PastTutorial(), options);
    ASSERT_TRUE(run.scriptFailures.empty());
    const auto* health = run.Fields("Player", "HealthSystem");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ((*health)["totalLives"], 3);
    int guards = 0;
    for (const auto& o : run.state["objects"]) {
      const std::string path = o["path"];
      if (path.rfind("Flat/Guards/", 0) != 0 || path.find('/', 12) != std::string::npos || !o["active"]) continue;
      ++guards;
      const auto* sm = run.Fields(path, "StateManager");
      ASSERT_NE(sm, nullptr) << path;
      EXPECT_NE((*sm)["currentState"], "Chase") << path;
      EXPECT_NE((*sm)["currentState"], "Attack") << path;
    }
    EXPECT_GE(guards, 1) << "the first level has a guard to learn from";
  }
}

}  // namespace
}  // namespace lf::test
