#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "player/PlayerController.h"
#include "SceneFolder.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

// The collect room with the ad manager in it and a target of 50, which its
// one loot of 60 meets. With an ad manager the end screen waits for the
// delayed interstitial before its next button stops time, so the level
// runs on behind the win screen for a while.
struct WinRoom : SceneFolder {
  WinRoom() : SceneFolder("win-room") {
    EditedScene("CollectRoom.json", "WinRoom.json", [](nlohmann::json& scene) {
      auto& objects = scene["objects"];
      objects.insert(objects.begin(), nlohmann::json{{"name", "Ads"}, {"prefab", "Ads"}});
      for (auto& o : objects)
        if (o["name"] == "GameManager") o["components"][0]["modes"][0]["progressions"][0]["targetCash"] = 50;
    });
    Write("house_ads.json", R"({"fillRate": 1, "latency": [0.1, 0.1]})");
    // Walks up to the loot and takes it, then keeps walking sideways and
    // tries to jump while the win screen is up.
    Write("script.json", R"({"events": [
      {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
      {"frame": 100, "axis": "Joystick", "value": [0, 0]},
      {"frame": 105, "hold": "Interact"},
      {"frame": 115, "release": "Interact"},
      {"frame": 220, "axis": "Joystick", "value": [-1, 0]},
      {"frame": 230, "tap": "JumpBtn"}]})");
    auto store = Store();
    store->SetInt("GTutorialStep", 1);
    store->SetInt("consentform.choice", 1);  // answered on an earlier run
  }
};

TEST(BehindTheWinScreen, ThePlayerNoLongerMovesOnceTheLevelIsWon) {
  WinRoom room;  // outlives the game that plays in it
  std::unique_ptr<app::Game> played = room.Start("WinRoom.json");
  ASSERT_TRUE(played);
  app::Game& game = *played;
  for (int i = 0; i < 210; ++i) game.Step();
  ASSERT_TRUE(game.scriptFailures().empty()) << game.scriptFailures().front();

  platform::Runtime& rt = game.runtime();
  platform::GameObject* win = rt.Find("HUD/PanelsCanvas/WinCanvas");
  ASSERT_TRUE(win && win->activeInHierarchy()) << "the level was not won";
  EXPECT_GT(rt.time().timeScale, 0.0f) << "time already stopped: the scene does not show the fault";
  platform::GameObject* player = rt.Find("Player");
  const platform::Vec3 at = player->transform().position();

  for (int i = 0; i < 60; ++i) game.Step();  // the walk and the jump of the script
  const platform::Vec3 later = player->transform().position();
  EXPECT_NEAR(later.x, at.x, 1e-3f) << "the player walked on behind the win screen";
  EXPECT_NEAR(later.y, at.y, 1e-3f);
  EXPECT_NEAR(later.z, at.z, 1e-3f);
  EXPECT_FALSE(player->GetComponent<PlayerController>()->isControllable);
  platform::GameObject* controls = rt.Find("HUD/ControlsCanvas");
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->activeInHierarchy()) << "the on-screen controls stand over the win screen";
}

}  // namespace
}  // namespace lf::test
