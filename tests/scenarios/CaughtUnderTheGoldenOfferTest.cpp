#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "SceneFolder.h"
#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UISystem.h"
#include "player/HealthSystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

// The guard hall with its near loot made golden. The player walks up to
// it and opens the offer, then stands there frozen while the guard's round
// brings it up the east lane: the offer leaves time running, so the guard
// sees the player and strikes three times.
struct GoldenHall : SceneFolder {
  GoldenHall() : SceneFolder("golden-hall") {
    EditedScene("GuardHall.json", "GoldenHall.json",
                [](nlohmann::json& scene) { MakeGolden(scene, "Hall", "NearLoot", 150); });
    Write("script.json", R"({"events": [
      {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 5,  "axis": "Joystick", "value": [1, 0]},
      {"frame": 30, "axis": "Joystick", "value": [0, 1]},
      {"frame": 76, "axis": "Joystick", "value": [0, 0]},
      {"frame": 78, "hold": "Interact"},
      {"frame": 100, "release": "Interact"}]})");
    Store()->SetInt("GTutorialStep", 1);
  }
};

class CaughtUnderTheGoldenOffer : public ::testing::Test {
 protected:
  void SetUp() override {
    game = hall.Start("GoldenHall.json");
    ASSERT_TRUE(game);
  }
  bool Active(const char* path) {
    platform::GameObject* o = game->runtime().Find(path);
    return o && o->activeInHierarchy();
  }
  HealthSystem& Health() { return *game->runtime().Find("Player")->GetComponent<HealthSystem>(); }
  // Steps until the last life is lost; false when it is not within `limit`.
  bool StepUntilDead(int limit) {
    for (int i = 0; i < limit && !Health().isDead; ++i) game->Step();
    return Health().isDead;
  }

  GoldenHall hall;  // outlives the game that plays in it
  std::unique_ptr<app::Game> game;
};

TEST_F(CaughtUnderTheGoldenOffer, TheOfferIsWithdrawnAtTheFatalHit) {
  for (int i = 0; i < 130; ++i) game->Step();
  ASSERT_TRUE(game->scriptFailures().empty()) << game->scriptFailures().front();
  ASSERT_TRUE(Active("HUD/PanelsCanvas/GoldCashItemCanvas")) << "the offer did not open";
  ASSERT_NE(GameManager::ins->currentCashItem.get(), nullptr);

  ASSERT_TRUE(StepUntilDead(2000)) << "the guard never caught the player under the offer";
  // The death pose runs two seconds before the lose screen; the offer must
  // not stand over it waiting for a press.
  EXPECT_FALSE(Active("HUD/PanelsCanvas/GoldCashItemCanvas"));
  EXPECT_EQ(GameManager::ins->currentCashItem.get(), nullptr);
  std::string why;
  EXPECT_FALSE(platform::UISystem::PressButton(
      game->runtime().Find("HUD/PanelsCanvas/GoldCashItemCanvas/Card/WatchButton"), &why))
      << "the watch button still takes a press";

  // A reward that reaches the level anyway (one asked for just before the
  // hit) takes nothing: the loot stays golden and the tally stays empty.
  GameManager::ins->GoldCashItemOnAd();
  for (int i = 0; i < 30; ++i) game->Step();
  EXPECT_EQ(UIManager::ins->tarAchieved, 0);
  platform::GameObject* loot = game->runtime().Find("Hall/NearLoot");
  ASSERT_NE(loot, nullptr);
  EXPECT_TRUE(loot->GetComponent<CashItem>()->isGoldenItem);

  for (int i = 0; i < 150; ++i) game->Step();
  EXPECT_TRUE(Active("HUD/PanelsCanvas/DeathCanvas"));
  EXPECT_FALSE(Active("HUD/PanelsCanvas/WinCanvas"));
}

}  // namespace
}  // namespace lf::test
