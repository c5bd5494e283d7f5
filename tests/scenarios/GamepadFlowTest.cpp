// A first run of the real game played with a gamepad alone: SDL's virtual
// gamepad, its events handed to the controls as the window's loop hands
// them. The consent form, the main menu, the tutorial and briefing, the
// pause with its ad, and the settings over the pause: each must be got
// through without a key or a pointer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/runtime/Game.h"
#include "levels/DB.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

namespace lf::test {
namespace {

using platform::GameObject;

class GamepadFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    dataDir = std::filesystem::temp_directory_path() / ("lf-gamepad-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    app::LaunchOptions options;
    options.headless = true;
    options.seedGiven = true;
    options.seed = 3;
    options.dataDir = dataDir.string();
    game = std::make_unique<app::Game>(options);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
  }
  void TearDown() override {
    game.reset();
    if (pad) SDL_JoystickClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  platform::Runtime& rt() { return game->runtime(); }
  // One frame, with what the pad sent since the last one.
  void Frame() {
    SDL_PumpEvents();
    SDL_Event e;
    auto* controls = rt().Get<platform::TouchControls>();
    while (SDL_PollEvent(&e))
      if (controls) controls->HandleEvent(&e);
    game->Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done`, at most `limit`; whether it came.
  bool Until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, 1);
    Frames(2);
    SDL_JoystickSetVirtualButton(pad, b, 0);
    Frames(2);
  }
  void Stick(SDL_GameControllerAxis axis, Sint16 value, int frames) {
    SDL_JoystickSetVirtualAxis(pad, axis, value);
    Frames(frames);
    SDL_JoystickSetVirtualAxis(pad, axis, 0);
    Frames(2);
  }
  bool Shown(const std::string& path) {
    GameObject* o = rt().Find(path);
    return o && o->activeInHierarchy();
  }
  int Stored(const char* key) { return game->store().GetInt(key, -1); }
  // A house interstitial over the game, if one is up: waited out and
  // closed with B, as a player would.
  void CloseAnAdWithB() {
    if (!rt().Find("HouseAds/FullScreen")) return;
    ASSERT_TRUE(Until(
        [&] {
          GameObject* close = rt().Find("HouseAds/FullScreen/Close");
          return close && close->GetComponent<platform::Button>()->IsInteractable();
        },
        600));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(rt().Find("HouseAds/FullScreen"), nullptr) << "B closes the ad once it may close";
    ++adsClosed;
  }

  int adsClosed = 0;
  int index = -1;
  SDL_Joystick* pad = nullptr;
  std::filesystem::path dataDir;
  std::unique_ptr<app::Game> game;
};

TEST_F(GamepadFlow, AFirstRunCanBePlayedWithAPadAlone) {
  // The consent form: B cannot leave it unanswered; left and A accept.
  ASSERT_TRUE(Until([&] { return rt().Find("ConsentForm") != nullptr; }, 600)) << "the consent form comes up";
  Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_NE(rt().Find("ConsentForm"), nullptr) << "the first answer cannot be skipped";
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Stored(platform::consent::LocalConsentService::kChoiceKey), 1);

  // The menu: A on the Flat.
  ASSERT_TRUE(Until([&] { return rt().activeSceneName() == "Menu" && rt().Find("ConsentForm") == nullptr; }, 600));
  Frames(5);
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Until([&] { return rt().activeSceneName() == "Level"; }, 900)) << "the Flat loads";

  // The tutorial: the right stick looks, the left stick walks, then the
  // briefing's START takes A.
  Frames(30);
  Stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000, 40);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000, 90);
  ASSERT_TRUE(Until([&] { return Shown("HUD/PanelsCanvas/StartCanvas"); }, 300)) << "the briefing follows the tutorial";
  Frames(30);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Stored("GTutorialStep"), 1);
  EXPECT_FALSE(Shown("HUD/PanelsCanvas/StartCanvas"));
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1);

  // Start pauses; the pause's ad is closed with B, then B resumes.
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FLOAT_EQ(rt().time().timeScale, 0);
  CloseAnAdWithB();
  ASSERT_TRUE(Shown("HUD/PanelsCanvas/PauseCanvas"));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("HUD/PanelsCanvas/PauseCanvas"));
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1);

  // The settings over the pause: down twice to Settings, A; right raises
  // the music; B is Done, and B again resumes.
  Press(SDL_CONTROLLER_BUTTON_START);
  CloseAnAdWithB();
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_A);
  Frames(30);
  ASSERT_TRUE(Shown("HUD/Settings/SettingsCanvas"));
  Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_NEAR(game->store().GetFloat("musicVolume", 0), 0.55f, 1e-4f);
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("HUD/Settings/SettingsCanvas"));
  EXPECT_TRUE(Shown("HUD/PanelsCanvas/PauseCanvas"));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("HUD/PanelsCanvas/PauseCanvas"));
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1);
  EXPECT_GE(adsClosed, 1) << "a pause's interstitial was met and closed with B";
}

}  // namespace
}  // namespace lf::test
