#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/runtime/Game.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerCapture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

app::Game StartedGame(const std::string& scene, const std::string& data, int tutorialStep = 1) {
  app::LaunchOptions o;
  o.headless = true;
  o.seedGiven = true;
  o.seed = 1;
  o.scene = scene;
  o.dataDir = (std::filesystem::temp_directory_path() / (data + "-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(o.dataDir);
  std::filesystem::create_directories(o.dataDir);
  platform::KeyValueStore::Open(o.dataDir + "/progress.db")->SetInt("GTutorialStep", tutorialStep);
  return app::Game(o);
}

// Losing the window's focus pauses a level in play through the level
// manager (its pause panel, time stopped), once; before play and in the
// menu it changes nothing.
TEST(FocusLoss, PausesALevelInPlayAndNothingElse) {
  app::Game game = StartedGame("Level", "lf-focus-level");
  std::string error;
  ASSERT_TRUE(game.Start(error)) << error;
  game.Step();
  UIManager* ui = UIManager::ins.get();
  ASSERT_NE(ui, nullptr);
  game.PauseOnFocusLoss();  // still on the start panel
  EXPECT_FALSE(ui->PauseCanvas->activeSelf());
  EXPECT_EQ(game.runtime().time().timeScale, 1.0f);

  ASSERT_TRUE(platform::UISystem::PressButton(game.runtime().Find("HUD/PanelsCanvas/StartCanvas/Card/StartButton")));
  game.Step();
  game.PauseOnFocusLoss();
  EXPECT_TRUE(ui->PauseCanvas->activeSelf());
  EXPECT_EQ(game.runtime().time().timeScale, 0.0f);
  EXPECT_FALSE(GameManager::ins->playerController->isControllable);
  game.PauseOnFocusLoss();  // already paused: nothing more
  EXPECT_TRUE(ui->PauseCanvas->activeSelf());
}

// On the very first run the tutorial is play too.
TEST(FocusLoss, PausesTheFirstRunTutorial) {
  app::Game game = StartedGame("Level", "lf-focus-tutorial", 0);
  std::string error;
  ASSERT_TRUE(game.Start(error)) << error;
  game.Step();
  game.PauseOnFocusLoss();
  EXPECT_TRUE(UIManager::ins->PauseCanvas->activeSelf());
  EXPECT_EQ(game.runtime().time().timeScale, 0.0f);
}

// The level asks the app for mouse look only while it is in play; the app
// layer no longer reads the HUD to decide.
TEST(PointerCapture, WantedOnlyWhileTheLevelIsInPlay) {
  app::Game game = StartedGame("Level", "lf-capture-level");
  std::string error;
  ASSERT_TRUE(game.Start(error)) << error;
  auto* capture = game.runtime().Get<platform::PointerCapture>();
  ASSERT_NE(capture, nullptr);
  game.Step();
  EXPECT_FALSE(capture->wanted()) << "the briefing is up";
  ASSERT_TRUE(platform::UISystem::PressButton(game.runtime().Find("HUD/PanelsCanvas/StartCanvas/Card/StartButton")));
  game.Step();
  EXPECT_TRUE(capture->wanted());
  GameManager::ins->PauseGame(true);
  game.Step();
  EXPECT_FALSE(capture->wanted()) << "paused";
  GameManager::ins->PauseGame(false);
  game.Step();
  EXPECT_TRUE(capture->wanted());
  game.runtime().LoadScene("Menu");
  game.Step();
  game.Step();
  EXPECT_EQ(game.runtime().activeSceneName(), "Menu");
  EXPECT_FALSE(capture->wanted()) << "the menu wants the pointer free";
}

TEST(FocusLoss, TheMenuIsLeftAlone) {
  app::Game game = StartedGame("Menu", "lf-focus-menu");
  std::string error;
  ASSERT_TRUE(game.Start(error)) << error;
  game.Step();
  game.PauseOnFocusLoss();
  game.Step();
  EXPECT_EQ(game.runtime().activeSceneName(), "Menu");
  EXPECT_EQ(game.runtime().time().timeScale, 1.0f);
}

}  // namespace
}  // namespace lf::test
