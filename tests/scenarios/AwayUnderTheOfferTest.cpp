#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "SceneFolder.h"
#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

using platform::UISystem;

// The collect room with a golden item of 80 on the pillar and a target of
// 500; the player walks up to it and opens its offer at about frame 110.
struct GoldenPillarRoom : SceneFolder {
  GoldenPillarRoom() : SceneFolder("away-golden") {
    EditedScene("CollectRoom.json", "GoldenRoom.json", [](nlohmann::json& scene) {
      for (auto& o : scene["objects"])
        if (o["name"] == "GameManager") o["components"][0]["modes"][0]["progressions"][0]["targetCash"] = 500;
      MakeGolden(scene, "Room", "Loot", 80);
    });
    Write("script.json", R"({"events": [
      {"frame": 3,  "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 5,  "axis": "Joystick", "value": [0, 1]},
      {"frame": 100, "axis": "Joystick", "value": [0, 0]},
      {"frame": 105, "hold": "Interact"},
      {"frame": 115, "release": "Interact"}]})");
    Store()->SetInt("GTutorialStep", 1);
  }
};

constexpr const char* kOffer = "HUD/PanelsCanvas/GoldCashItemCanvas";
constexpr const char* kPause = "HUD/PanelsCanvas/PauseCanvas";

class AwayFromTheGame : public ::testing::Test {
 public:  // the cases reach the game through these
  void Begin() {
    game.reset();
    room.reset();  // each case its own fresh folder (the same name)
    room = std::make_unique<GoldenPillarRoom>();
    game = room->Start("GoldenRoom.json");
    ASSERT_TRUE(game);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) game->Step();
  }
  bool Active(const char* path) {
    platform::GameObject* o = game->runtime().Find(path);
    return o && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    std::string why;
    const bool pressed = UISystem::PressButton(game->runtime().Find(path), &why);
    EXPECT_TRUE(pressed) << path << ": " << why;
    return pressed;
  }
  bool Controllable() { return GameManager::ins->playerController->isControllable; }
  float TimeScale() { return game->runtime().time().timeScale; }

  void TearDown() override {
    game.reset();
    room.reset();
  }

  std::unique_ptr<GoldenPillarRoom> room;  // outlives the game that plays in it
  std::unique_ptr<app::Game> game;
};

// What the player finds on coming back to the window, and after pressing
// Resume (when the pause panel is up) and then any way out of the offer.
TEST_F(AwayFromTheGame, TheLevelStopsWhereverTheGuardsCouldStillMove) {
  enum class Then { nothing, noThanks, reward };
  const struct {
    const char* label;
    std::function<void(AwayFromTheGame&)> reach;
    bool paused;          // the pause panel is up and time stopped
    bool offerAfter;      // the offer is still up after Resume
    bool heldAfter;       // the player still held still after Resume
    Then then;
  } cases[] = {
      {"in free play", [](AwayFromTheGame& t) { t.Steps(30); }, true, false, false, Then::nothing},
      {"under the offer, then No Thanks", [](AwayFromTheGame& t) { t.Steps(130); }, true, true, true,
       Then::noThanks},
      {"under the offer, then the video's reward", [](AwayFromTheGame& t) { t.Steps(130); }, true, true, true,
       Then::reward},
      {"under the pause panel",
       [](AwayFromTheGame& t) {
         t.Steps(30);
         t.Press("HUD/ControlsCanvas/PauseButton");
       },
       true, false, false, Then::nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Begin();
    ASSERT_TRUE(game);
    c.reach(*this);
    ASSERT_TRUE(game->scriptFailures().empty()) << game->scriptFailures().front();
    const bool offerBefore = Active(kOffer);
    game->PauseOnFocusLoss();
    EXPECT_EQ(Active(kPause), c.paused);
    EXPECT_EQ(TimeScale() == 0, c.paused);
    EXPECT_FALSE(Controllable()) << "paused, the player does not walk";
    Steps(60);  // away for a second
    EXPECT_EQ(Active(kOffer), offerBefore) << "the offer stays as it was";

    ASSERT_TRUE(Press(std::string(kPause) + "/Card/ResumeButton"));
    Steps(2);
    EXPECT_FALSE(Active(kPause));
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(Active(kOffer), c.offerAfter);
    EXPECT_EQ(Controllable(), !c.heldAfter);

    if (c.then == Then::noThanks) ASSERT_TRUE(Press(std::string(kOffer) + "/Card/DeclineButton"));
    if (c.then == Then::reward) GameManager::ins->GoldCashItemOnAd();
    if (c.then == Then::nothing) continue;
    Steps(30);
    EXPECT_FALSE(Active(kOffer));
    EXPECT_TRUE(Controllable()) << "the way out of the offer hands the level back";
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(UIManager::ins->tarAchieved, c.then == Then::reward ? 80 : 0);
  }
}

// Where nothing can be lost while away, nothing changes.
TEST_F(AwayFromTheGame, TheBriefingAndTheEndScreensStayAsTheyAre) {
  const struct {
    const char* label;
    std::function<void(AwayFromTheGame&)> reach;
    const char* panel;  // stays up
  } cases[] = {
      {"on the briefing", [](AwayFromTheGame& t) { t.Steps(0); }, "HUD/PanelsCanvas/StartCanvas"},
      {"after the win",
       [](AwayFromTheGame& t) {
         t.Steps(30);
         UIManager::ins->UpdateTargetCash(500);
         t.Steps(120);
       },
       "HUD/PanelsCanvas/WinCanvas"},
      {"after the death",
       [](AwayFromTheGame& t) {
         t.Steps(30);
         UIManager::ins->PlayerDeathStatus(true);
         t.Steps(2);
       },
       "HUD/PanelsCanvas/DeathCanvas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Begin();
    ASSERT_TRUE(game);
    c.reach(*this);
    ASSERT_TRUE(Active(c.panel)) << "not reached";
    const float before = TimeScale();
    game->PauseOnFocusLoss();
    Steps(2);
    EXPECT_FALSE(Active(kPause));
    EXPECT_TRUE(Active(c.panel));
    EXPECT_FLOAT_EQ(TimeScale(), before);
  }
}

// The win comes 1.5 s after the last cash: a golden offer opened meanwhile
// is closed by the win screen, and a reward that still arrives pays nothing.
TEST_F(AwayFromTheGame, AnOfferOpenedJustBeforeTheWinGoesWithIt) {
  Begin();
  Steps(100);
  UIManager* hud = UIManager::ins.get();
  hud->UpdateTargetCash(500);  // the last of the cash, just collected
  Steps(30);
  ASSERT_TRUE(Active(kOffer)) << "the offer did not open in the win's delay";
  ASSERT_FALSE(Active("HUD/PanelsCanvas/WinCanvas"));
  Steps(90);
  ASSERT_TRUE(Active("HUD/PanelsCanvas/WinCanvas"));
  EXPECT_FALSE(Active(kOffer));
  EXPECT_EQ(GameManager::ins->currentCashItem.get(), nullptr);
  std::string why;
  EXPECT_FALSE(UISystem::PressButton(game->runtime().Find(std::string(kOffer) + "/Card/WatchButton"), &why));

  GameManager::ins->GoldCashItemOnAd();
  Steps(30);
  EXPECT_EQ(hud->tarAchieved, 500);
  platform::GameObject* loot = game->runtime().Find("Room/Loot");
  ASSERT_NE(loot, nullptr);
  EXPECT_TRUE(loot->GetComponent<CashItem>()->isGoldenItem);
  EXPECT_FALSE(Controllable()) << "the player walks on behind the win screen";
  EXPECT_FALSE(Active("HUD/ControlsCanvas"));
}

}  // namespace
}  // namespace lf::test
