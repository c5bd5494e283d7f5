// The real settings panel, opened from the main menu, worked with keys or a
// pad alone, through the same input path a player's keys take: up and down
// go between the sliders and the buttons, left and right step a slider or
// move along a row of buttons, Enter / A press, Esc / B are Done.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <variant>
#include <vector>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

namespace lf::test {
namespace {

struct Key {
  SDL_Scancode code;
};
struct Pad {
  SDL_GameControllerButton button;
};
using Press = std::variant<Key, Pad>;

const Press kUp = Key{SDL_SCANCODE_UP}, kDown = Key{SDL_SCANCODE_DOWN}, kLeft = Key{SDL_SCANCODE_LEFT},
            kRight = Key{SDL_SCANCODE_RIGHT}, kEnter = Key{SDL_SCANCODE_RETURN}, kEsc = Key{SDL_SCANCODE_ESCAPE};
const Press kPadDown = Pad{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, kPadRight = Pad{SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
            kPadA = Pad{SDL_CONTROLLER_BUTTON_A}, kPadB = Pad{SDL_CONTROLLER_BUTTON_B};

class SettingsKeys : public ::testing::Test {
 protected:
  void SetUp() override { platform::KeyValueStore::SetCurrent(store.get()); }
  void TearDown() override {
    platform::KeyValueStore::SetCurrent(nullptr);
    SFX::ins.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  }
  // The menu, then its settings panel opened with the keys.
  void OpenFromTheMenu() {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Menu", &error)) << error;
    ui.SetScreenSize({1280, 720});
    Frames(1);
    Send(kRight);  // past the locked cards to the gear
    Send(kEnter);
    Frames(30);    // the card has popped in
    ASSERT_TRUE(Open());
  }
  void Send(const Press& p) {
    SDL_Event down{}, up{};
    if (const Key* k = std::get_if<Key>(&p)) {
      down.type = SDL_KEYDOWN;
      up.type = SDL_KEYUP;
      down.key.keysym.scancode = up.key.keysym.scancode = k->code;
    } else {
      down.type = SDL_CONTROLLERBUTTONDOWN;
      up.type = SDL_CONTROLLERBUTTONUP;
      down.cbutton.button = up.cbutton.button = Uint8(std::get<Pad>(p).button);
    }
    controls.HandleEvent(&down);
    Frames(1);
    controls.HandleEvent(&up);
    Frames(1);
  }
  bool Open() { return rt.Find("Settings/SettingsCanvas")->activeInHierarchy(); }
  // "Row/Slider" for a slider, the button's name for a button.
  std::string Focused() {
    platform::Behaviour* c = ui.FocusedControl(rt);
    if (!c) return "none";
    const platform::GameObject& o = c->gameObject();
    return o.name() == "Slider" ? o.parent()->name() + "/Slider" : o.name();
  }

  std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::Open(":memory:");
  platform::Runtime rt;
  platform::UISystem& ui = rt.Install(std::make_unique<platform::UISystem>());
  platform::TouchControls& controls = rt.Install(std::make_unique<platform::TouchControls>());
  platform::RecordingAudioDevice& device = platform::RecordingAudioDevice::InstallIn(rt);
};

TEST_F(SettingsKeys, EveryControlOfThePanelCanBeReachedAndWorked) {
  struct Case {
    const char* name;
    std::vector<Press> presses;
    const char* focused;  // "none" once the panel has closed
    float music, effects, sensitivity;
    int quality;
  };
  const Case cases[] = {
      {"the panel opens on the music", {}, "Music/Slider", 0.5f, 0.5f, 1.3f, 0},
      {"right raises the music", {kRight, kRight}, "Music/Slider", 0.6f, 0.5f, 1.3f, 0},
      {"down to the effects, left lowers them", {kDown, kLeft}, "Effects/Slider", 0.5f, 0.45f, 1.3f, 0},
      {"the look speed", {kDown, kDown, kRight}, "Sensitivity/Slider", 0.5f, 0.5f, 1.49f, 0},
      {"down to the graphics row, right and Enter", {kDown, kDown, kDown, kRight, kEnter}, "High", 0.5f, 0.5f,
       1.3f, 2},
      {"and back up to a slider", {kDown, kDown, kDown, kUp, kLeft}, "Sensitivity/Slider", 0.5f, 0.5f, 1.11f, 0},
      {"the pad: d-pad and A", {kPadDown, kPadDown, kPadDown, kPadA}, "Medium", 0.5f, 0.5f, 1.3f, 1},
      {"the pad steps a slider", {kPadRight}, "Music/Slider", 0.55f, 0.5f, 1.3f, 0},
      {"Done with Enter", {kDown, kDown, kDown, kDown, kEnter}, "none", 0.5f, 0.5f, 1.3f, 0},
      {"along the bottom row to Privacy", {kDown, kDown, kDown, kDown, kRight}, "PrivacyButton", 0.5f, 0.5f, 1.3f, 0},
      {"and to Edges", {kDown, kDown, kDown, kDown, kLeft}, "EdgesButton", 0.5f, 0.5f, 1.3f, 0},
      {"Esc is Done", {kRight, kEsc}, "none", 0.55f, 0.5f, 1.3f, 0},
      {"the pad's B is Done", {kPadB}, "none", 0.5f, 0.5f, 1.3f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = platform::KeyValueStore::Open(":memory:");
    platform::KeyValueStore::SetCurrent(store.get());
    OpenFromTheMenu();
    for (const Press& p : c.presses) Send(p);
    const bool stillOpen = std::string(c.focused) != "none";
    EXPECT_EQ(Open(), stillOpen);
    if (stillOpen) { EXPECT_EQ(Focused(), c.focused); }
    EXPECT_NEAR(DB::musicVolume(), c.music, 1e-4f);
    EXPECT_NEAR(DB::sfxVolume(), c.effects, 1e-4f);
    EXPECT_NEAR(DB::sensitivity(), c.sensitivity, 1e-4f);
    EXPECT_EQ(DB::qualityLevel(), c.quality);
    EXPECT_FALSE(rt.Find("Loading")->activeSelf()) << "no key reached the menu's cards under the panel";
  }
}

// Closed with a slider focused and opened again, the panel starts over on
// its first control, and the slider left behind no longer looks focused.
TEST_F(SettingsKeys, ReopenedThePanelStartsOverAndNoOtherSliderLooksFocused) {
  OpenFromTheMenu();
  Send(kDown);
  ASSERT_EQ(Focused(), "Effects/Slider");
  auto* effects = rt.Find("Settings/SettingsCanvas/Card/Effects/Slider")->GetComponent<platform::Slider>();
  EXPECT_TRUE(effects->focused()) << "its handle stands out while the keys are on it";
  Send(kEsc);
  ASSERT_FALSE(Open());
  Send(kRight);  // the gear again
  Send(kEnter);
  Frames(30);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Focused(), "Music/Slider");
  EXPECT_FALSE(effects->focused());
}

}  // namespace
}  // namespace lf::test
