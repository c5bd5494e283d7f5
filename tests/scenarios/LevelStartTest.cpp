/*
 * Checks which building, difficulty and cash target a level comes up with, given what the store
 * holds and what the launch options ask for. Each test lets ScenarioRun::Play run the game for two
 * or three frames without input, then reads the dumped state. Stored values count modes and
 * progressions from 0, while the launch options count them from 1.
 */
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// Straight into the level scene, past the splash and the menu.
app::LaunchOptions LevelScene() {
  app::LaunchOptions options;
  options.scene = "Level";
  return options;
}

// The bank (mode index 2) at its second progression, "Medium": one camera,
// two guards, the bank's cold light.
TEST(LevelStart, BuildsTheStoredModeAndProgression) {
  auto run = ScenarioRun::Play("stored-mode", 3, "", [](platform::KeyValueStore& s) {
    s.SetInt("GModeID", 2);
    s.SetInt("GModeProgress2", 1);
  }, LevelScene());
  // Play returns a null state when the game fails to start, so the test stops here before looking
  // anything up in it.
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(run.state["scene"], "Level");

  EXPECT_TRUE(run.Active("Bank"));
  // A null Object means the building is absent from the dump altogether, which is stricter than a
  // false Active: that also covers an object present but switched off.
  EXPECT_EQ(run.Object("Flat"), nullptr);
  EXPECT_EQ(run.Object("JewelleryShop"), nullptr);

  const auto* light = run.Fields("DirectionalLight", "Light");
  ASSERT_NE(light, nullptr);
  const float bankLight[] = {0.78f, 0.86f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((*light)["color"][i].get<float>(), bankLight[i], 1e-4);

  // Each progression has cameras of its own.
  EXPECT_TRUE(run.Active("Bank/SecurityCams/MediumCam1"));
  EXPECT_FALSE(run.Active("Bank/SecurityCams/HardCam1"));
  EXPECT_FALSE(run.Active("Bank/SecurityCams/HardCam2"));
  EXPECT_FALSE(run.Active("Bank/SecurityCams/ExpertCam3"));
  EXPECT_TRUE(run.Active("Bank/Guards/MediumVaultGuard"));
  EXPECT_TRUE(run.Active("Bank/Guards/MediumOfficesGuard"));
  EXPECT_FALSE(run.Active("Bank/Guards/EasyVaultGuard"));
  EXPECT_FALSE(run.Active("Bank/Guards/HardSecurityGuard"));
  EXPECT_FALSE(run.Active("Bank/Guards/ExpertAnnexGuard"));

  // The player stands at the progression's start point.
  const auto* start = run.Object("Bank/StartPoints/Start2");
  const auto* player = run.Object("Player");
  ASSERT_TRUE(start && player);
  // Only x and z are compared, so the player's height may differ from the start point's.
  EXPECT_NEAR((*player)["position"][0].get<float>(), (*start)["position"][0].get<float>(), 0.05);
  EXPECT_NEAR((*player)["position"][2].get<float>(), (*start)["position"][2].get<float>(), 0.05);

  const auto* hud = run.Fields("HUD", "UIManager");
  ASSERT_NE(hud, nullptr);
  // The expected target is read from the level scene file, so changing the amount there needs no
  // change here.
  EXPECT_EQ((*hud)["targetCash"], ScenarioRun::LevelTarget(2, 1));
}

TEST(LevelStart, CommandLineTestModeWinsOverTheStore) {
  app::LaunchOptions options;
  // Mode 1 is the flat, index 0 in the store, and progression 4 is Expert; the stored 2 would have
  // brought up the bank.
  options.mode = 1;
  options.progression = 4;
  auto run = ScenarioRun::Play("test-mode", 2, "", [](platform::KeyValueStore& s) { s.SetInt("GModeID", 2); }, options);
  EXPECT_TRUE(run.Active("Flat"));
  EXPECT_EQ(run.Object("Bank"), nullptr);
  EXPECT_TRUE(run.Active("Flat/Guards/ExpertEastGuard"));
  EXPECT_FALSE(run.Active("Flat/Guards/HardWestGuard"));
  EXPECT_TRUE(run.Active("Flat/SecurityCams/ExpertCam2"));
  EXPECT_FALSE(run.Active("Flat/SecurityCams/HardCam1"));
}

TEST(LevelStart, FreshStorePlaysTheFirstProgressionOfTheFirstMode) {
  // With no prepare function nothing is written beforehand, so both mode and progression fall back
  // to index 0.
  auto run = ScenarioRun::Play("fresh", 2, "", {}, LevelScene());
  EXPECT_TRUE(run.Active("Flat"));
  EXPECT_TRUE(run.Active("Flat/Guards/EasyEastGuard"));
  EXPECT_FALSE(run.Active("Flat/Guards/MediumBackGuard"));
  EXPECT_EQ((*run.Fields("HUD", "UIManager"))["targetCash"], ScenarioRun::LevelTarget(0, 0));
}

}  // namespace
}  // namespace lf::test
