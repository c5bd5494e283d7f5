#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "SceneFolder.h"
#include "items/CashItem.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

using platform::UISystem;

// The collect room with a golden item of 80 on the pillar and the ad
// manager in the scene; the house network fills every request in 0.1 s and
// a rewarded ad runs 2 s.
struct GoldenRoom : SceneFolder {
  GoldenRoom() : SceneFolder("golden") {
    EditedScene("CollectRoom.json", "GoldenRoom.json", [](nlohmann::json& scene) {
      auto& objects = scene["objects"];
      objects.insert(objects.begin(), nlohmann::json{{"name", "Ads"}, {"prefab", "Ads"}});
      for (auto& o : objects)
        if (o["name"] == "GameManager") o["components"][0]["modes"][0]["progressions"][0]["targetCash"] = 500;
      MakeGolden(scene, "Room", "Loot", 80);
    });
    Write("house_ads.json", R"({"fillRate": 1, "latency": [0.1, 0.1], "seconds": {"rewarded": 2}})");
    auto store = Store();
    store->SetInt("GTutorialStep", 1);
    store->SetInt("consentform.choice", 1);  // answered on an earlier run
  }
};

constexpr const char* kScript = R"({"events": [
  {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
  {"frame": 100, "axis": "Joystick", "value": [0, 0]},
  {"frame": 105, "hold": "Interact"},
  {"frame": 115, "release": "Interact"}]})";

// The game, headless, in the golden room, running the walk up to the loot.
class GoldenReward : public ::testing::Test {
 protected:
  void SetUp() override {
    room.Write("script.json", kScript);
    game = room.Start("GoldenRoom.json");
    ASSERT_TRUE(game);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) game->Step();
  }
  bool Active(const char* path) {
    platform::GameObject* o = game->runtime().Find(path);
    return o && o->activeInHierarchy();
  }

  GoldenRoom room;  // outlives the game that plays in it
  std::unique_ptr<app::Game> game;
};

TEST_F(GoldenReward, WatchTheRewardedAdToItsEndAndTheItemIsCollectedOnce) {
  platform::Runtime& rt = game->runtime();
  Steps(130);
  ASSERT_TRUE(game->scriptFailures().empty()) << game->scriptFailures().front();
  UIManager* hud = UIManager::ins.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Active("HUD/PanelsCanvas/GoldCashItemCanvas"));
  EXPECT_EQ(hud->tarAchieved, 0);

  std::string why;
  ASSERT_TRUE(UISystem::PressButton(rt.Find("HUD/PanelsCanvas/GoldCashItemCanvas/Card/WatchButton"), &why)) << why;
  Steps(1);
  platform::GameObject* countdown = rt.Find("HouseAds/FullScreen/Countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<platform::Text>()->GetText(), "Reward in 2");
  EXPECT_TRUE(rt.time().appPaused);

  Steps(100);  // most of the way
  EXPECT_EQ(hud->tarAchieved, 0);
  Steps(30);  // the end
  EXPECT_EQ(hud->tarAchieved, 80);
  EXPECT_FALSE(Active("HUD/PanelsCanvas/GoldCashItemCanvas"));
  EXPECT_EQ(countdown->GetComponent<platform::Text>()->GetText(), "Reward earned!");

  ASSERT_TRUE(UISystem::PressButton(rt.Find("HouseAds/FullScreen/Close"), &why)) << why;
  Steps(120);
  EXPECT_EQ(rt.Find("HouseAds/FullScreen"), nullptr);
  EXPECT_FALSE(rt.time().appPaused);
  EXPECT_EQ(hud->tarAchieved, 80);
  EXPECT_EQ(rt.Find("Room/Loot"), nullptr);  // flew to the player and is gone
}

TEST_F(GoldenReward, ClosingTheAdEarlyLeavesTheItemGolden) {
  platform::Runtime& rt = game->runtime();
  Steps(130);
  std::string why;
  ASSERT_TRUE(UISystem::PressButton(rt.Find("HUD/PanelsCanvas/GoldCashItemCanvas/Card/WatchButton"), &why)) << why;
  Steps(30);
  ASSERT_TRUE(UISystem::PressButton(rt.Find("HouseAds/FullScreen/Close"), &why)) << why;
  Steps(200);
  EXPECT_EQ(UIManager::ins->tarAchieved, 0);
  platform::GameObject* loot = rt.Find("Room/Loot");
  ASSERT_NE(loot, nullptr);
  EXPECT_TRUE(loot->GetComponent<CashItem>()->isGoldenItem);
  EXPECT_TRUE(loot->activeInHierarchy());
}

}  // namespace
}  // namespace lf::test
