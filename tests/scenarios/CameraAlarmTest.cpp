#include <gtest/gtest.h>

#include <cmath>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// A hall watched by a camera in its middle and a guard posted at the far
// end, with no round to walk. The player walks forward into the watched
// volume and stops there.
constexpr const char* kWalkIn = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 95, "axis": "Joystick", "value": [0, 0]}]})";
constexpr const char* kStay = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"}]})";

ScenarioRun PlayFor(const char* name, const char* script, long frames) {
  return ScenarioRun::PlayTestScene("CameraHall.json", name, frames, script);
}

float FlatDistance(const nlohmann::json& position, float x, float z) {
  return std::hypot(position[0].get<float>() - x, position[2].get<float>() - z);
}

constexpr float kSpotX = 0, kSpotZ = -2.5f;

TEST(CameraAlarm, CrossingTheWatchedVolumeBringsTheGuardToTheSpot) {
  auto raised = PlayFor("raised", kWalkIn, 100);
  ASSERT_TRUE(raised.scriptFailures.empty()) << raised.scriptFailures.front();
  EXPECT_TRUE((*raised.Fields("Room/Cam/Lookout", "CameraLookout"))["alarmUpdated"].get<bool>());
  EXPECT_TRUE((*raised.Fields("SecurityManager", "SecurityManager"))["isAlertOn"].get<bool>());
  EXPECT_TRUE(raised.Active("HUD/HUDCanvas/AlertCanvas"));
  const auto& ai = *raised.Fields("Room/Guard", "EnemyAI");
  EXPECT_NEAR(ai["target"][0].get<float>(), kSpotX, 1e-3);
  EXPECT_NEAR(ai["target"][2].get<float>(), kSpotZ, 1e-3);

  // Three seconds later the guard has run across the hall to the spot.
  auto arrived = PlayFor("arrived", kWalkIn, 280);
  EXPECT_LT(FlatDistance((*arrived.Object("Room/Guard"))["position"], kSpotX, kSpotZ), 2.0f);
}

TEST(CameraAlarm, WithoutTheCrossingTheGuardKeepsItsPost) {
  auto quiet = PlayFor("quiet", kStay, 280);
  EXPECT_FALSE((*quiet.Fields("SecurityManager", "SecurityManager"))["isAlertOn"].get<bool>());
  EXPECT_FALSE(quiet.Active("HUD/HUDCanvas/AlertCanvas"));
  EXPECT_LT(FlatDistance((*quiet.Object("Room/Guard"))["position"], 8, 3.5f), 0.3f);
}

}  // namespace
}  // namespace lf::test
