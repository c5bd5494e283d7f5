// The real main menu driven by keys or a pad alone: the arrows move between
// the cards that can be pressed (and the settings button), Enter picks one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

namespace lf::test {
namespace {

using platform::Vec2;

// Up is negative y; every move is a single unit step along one axis.
constexpr Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1};

class MenuKeys : public ::testing::Test {
 protected:
  void SetUp() override { platform::KeyValueStore::SetCurrent(store.get()); }
  // The current store is a raw pointer into this fixture, so it is cleared before the member frees
  // it. SFX::ins is static and would otherwise carry over into the next test.
  void TearDown() override {
    platform::KeyValueStore::SetCurrent(nullptr);
    SFX::ins.reset();
  }
  void Open() {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Menu", &error)) << error;
    ui.SetScreenSize({1280, 720});
    rt.Frame(1.0f / 60);
  }
  // "none" stands for no focus, so a failed comparison prints a name and no null button is
  // followed.
  std::string Focused() {
    platform::Button* b = ui.FocusedButton(rt);
    return b ? b->gameObject().name() : "none";
  }

  // Order matters: members are built top down and destroyed bottom up, so the store outlives the
  // runtime, and rt exists before ui and device are bound to it.
  std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::Open(":memory:");
  platform::Runtime rt;
  platform::UISystem& ui = rt.Install(std::make_unique<platform::UISystem>());
  platform::RecordingAudioDevice& device = platform::RecordingAudioDevice::InstallIn(rt);
};

TEST_F(MenuKeys, ArrowsMoveOverTheOpenCardsAndEnterPicksOne) {
  struct Case {
    const char* name;
    int unlocked;
    std::vector<Vec2> moves;
    const char* focused;
    int mode;  // stored by Enter; -1: Enter opens the settings instead
  };
  const Case cases[] = {
      {"the first card as the menu opens", 0, {}, "Mode0", 0},
      {"locked cards are passed over", 0, {kRight}, "SettingsButton", -1},
      {"the next building once it is open", 1, {kRight}, "Mode1", 1},
      {"and back", 1, {kRight, kLeft}, "Mode0", 0},
      {"the bank", 2, {kRight, kRight}, "Mode2", 2},
      {"up to the settings", 2, {kRight, kRight, kUp}, "SettingsButton", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DB::UnlockedModes(c.unlocked);
    // No card stores 7, so a 7 still there afterwards shows that Enter chose no mode, and a stored
    // 0 cannot be mistaken for a leftover. The cases share one store, so both values are written
    // anew before each Open.
    DB::ModeID(7);
    Open();
    for (Vec2 m : c.moves) EXPECT_TRUE(ui.NavigateFocus(rt, m));
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_TRUE(ui.SubmitFocus(rt));
    if (c.mode >= 0) {
      EXPECT_EQ(DB::ModeID(), c.mode);
      EXPECT_TRUE(rt.Find("Loading")->activeSelf());
    } else {
      EXPECT_EQ(DB::ModeID(), 7);
      EXPECT_TRUE(rt.Find("Settings/SettingsCanvas")->activeSelf());
    }
  }
}

}  // namespace
}  // namespace lf::test
