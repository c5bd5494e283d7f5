// The main menu on a small fixture: cash, which modes can be pressed, the
// markers lit from the stored progress, the padlocks, and choosing a mode.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/MenuManager.h"

namespace lf::test {
namespace {

using platform::Button;
using platform::GameObject;
using platform::KeyValueStore;
using platform::Runtime;

// Three mode buttons; a button's child 1 holds its markers, each marker's
// child 0 is the lit star. Mode 0 has three markers, the others two.
std::string MenuFixture() {
  // The names count from 0 because Lit() builds its paths from them: markers(2) gives Star0 and
  // Star1, each with an unlit Lit child.
  auto markers = [](int n) {
    std::string kids;
    for (int k = 0; k < n; ++k)
      kids += std::string(k ? ", " : "") + R"({"name": "Star)" + std::to_string(k) +
              R"(", "children": [{"name": "Lit", "active": false}]})";
    return R"({"name": "Markers", "children": [)" + kids + "]}";
  };
  // Picture is there to take child 0, which puts Markers at child 1. The button's own onClick
  // passes i to SetMode on Menu, so a press in a test runs the same route from button to manager.
  // "./Lock" is looked up from the mode's own object, so each mode has its own padlock.
  auto mode = [&](int i, int stars) {
    return R"({"name": "Mode)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": {"calls": [{"target": "Menu", "method": "SetMode", "arg": )" +
           std::to_string(i) + R"(}]}}, {"type": "ModeLock", "lock": "./Lock"}],
      "children": [{"name": "Picture"}, )" + markers(stars) + R"(, {"name": "Lock", "active": false}]})";
  };
  // The order of "modes" gives each button its index, and it has to agree with the number in its
  // SetMode call. Loading starts inactive, so finding it active later proves that a press opened
  // it.
  return R"({"objects": [
    {"name": "Menu", "components": [{"type": "MenuManager", "loadingCanvas": "Loading", "cashText": "Cash",
       "modes": ["Modes/Mode0", "Modes/Mode1", "Modes/Mode2"]}]},
    {"name": "Cash", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
    {"name": "Modes", "children": [)" + mode(0, 3) + ", " + mode(1, 2) + ", " + mode(2, 2) + R"(]},
    {"name": "Loading", "active": false},
    {"name": "Audio", "components": [{"type": "SFX", "click_clip": "click"}],
     "children": [{"name": "Music", "components": [{"type": "AudioSource"}]},
                  {"name": "Effects", "components": [{"type": "AudioSource"}]}]}]})";
}

class Menu : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::SetCurrent(store.get()); }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    SFX::ins.reset();
  }
  // Stored values have to be set before this call, as the tests look at what the menu shows after
  // loading and one frame. A failed ASSERT leaves only this helper; the calling test goes on.
  void Open() {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("Menu", MenuFixture(), &error)) << error;
    rt.Frame(1.0f / 60);
  }
  // Looked up on every call, since a test may call Open several times and a pointer kept from an
  // earlier load would belong to the old scene.
  Button* ModeButton(int i) const { return rt.Find("Modes/Mode" + std::to_string(i))->GetComponent<Button>(); }
  // Lit(1, 0) reads Modes/Mode1/Markers/Star0/Lit. It reads the object's own active flag, so k
  // must be below the mode's marker count or there is no object to ask.
  bool Lit(int mode, int k) const {
    return rt.Find("Modes/Mode" + std::to_string(mode) + "/Markers/Star" + std::to_string(k) + "/Lit")->activeSelf();
  }
  bool Locked(int mode) const { return rt.Find("Modes/Mode" + std::to_string(mode) + "/Lock")->activeSelf(); }
  std::string CashText() const { return rt.Find("Cash")->GetComponent<platform::Text>()->GetText(); }

  // Declared before the runtime so that it is destroyed after it; each test gets a new, empty
  // store.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  platform::RecordingAudioDevice& device = platform::RecordingAudioDevice::InstallIn(rt);
};

TEST_F(Menu, FreshStoreShowsNoCashOnlyTheFirstModeAndNoMarker) {
  rt.time().timeScale = 0;  // as a paused level leaves it
  Open();
  EXPECT_EQ(rt.time().timeScale, 1.0f);
  EXPECT_EQ(CashText(), "0");
  EXPECT_TRUE(ModeButton(0)->IsInteractable());
  EXPECT_FALSE(ModeButton(1)->IsInteractable());
  EXPECT_FALSE(ModeButton(2)->IsInteractable());
  EXPECT_FALSE(Locked(0));
  EXPECT_TRUE(Locked(1));
  EXPECT_TRUE(Locked(2));
  for (int m = 0; m < 3; ++m)
    for (int k = 0; k < (m ? 2 : 3); ++k) EXPECT_FALSE(Lit(m, k)) << m << "/" << k;
  EXPECT_EQ(DB::TotalModes(), 3);  // one per mode button
  EXPECT_EQ(DB::Cash(), 0);
}

TEST_F(Menu, StoredProgressAndUnlocksShowOnTheButtons) {
  // Mode m can be pressed when m <= unlocked, and the lit count is the smaller of progress and
  // markers: progress 5 on two markers lights 2.
  struct Case {
    int unlocked;
    int progress[3];
    bool pressable[3];
    int lit[3];
  };
  const Case cases[] = {
      {0, {2, 0, 0}, {true, false, false}, {2, 0, 0}},  // progress 2, three markers: two lit
      {1, {3, 1, 0}, {true, true, false}, {3, 1, 0}},
      {2, {3, 5, 2}, {true, true, true}, {3, 2, 2}},  // more progress than markers lights them all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    DB::UnlockedModes(c.unlocked);
    // Zeros are written too, so nothing from the previous case stays in the shared store.
    for (int m = 0; m < 3; ++m) DB::ModeProgress(m, true, c.progress[m]);
    Open();
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(ModeButton(m)->IsInteractable(), c.pressable[m]) << m;
      EXPECT_EQ(Locked(m), !c.pressable[m]) << m;
      const int markers = m ? 2 : 3;
      // Markers fill from the first: with 2 lit of three, k = 0 and 1 are on and k = 2 is off.
      for (int k = 0; k < markers; ++k) EXPECT_EQ(Lit(m, k), k < c.lit[m]) << m << "/" << k;
    }
  }
}

TEST_F(Menu, CashShowsTheStoredBalance) {
  DB::Cash(12345);
  Open();
  EXPECT_EQ(CashText(), "12345");
  EXPECT_EQ(DB::Cash(), 12345);
}

TEST_F(Menu, PressingAModeStoresItClicksAndOpensTheLoadingScreen) {
  // Without this the third mode stays locked and the press below would be refused.
  DB::UnlockedModes(2);
  Open();
  // Counted after opening, so a sound played while the menu loads is not taken for the click; the
  // press must add exactly one.
  const auto before = device.PlaysOn(platform::AudioChannel::Effects).size();
  ASSERT_TRUE(platform::UISystem::PressButton(rt.Find("Modes/Mode2")));
  EXPECT_EQ(DB::ModeID(), 2);
  EXPECT_TRUE(rt.Find("Loading")->activeSelf());
  const auto effects = device.PlaysOn(platform::AudioChannel::Effects);
  ASSERT_EQ(effects.size(), before + 1);
  EXPECT_EQ(effects.back().clip, "click");
  EXPECT_TRUE(ModeButton(0)->IsInteractable());  // the menu itself is not otherwise changed
}

TEST_F(Menu, ALockedModeCannotBePressed) {
  Open();
  std::string reason;
  EXPECT_FALSE(platform::UISystem::PressButton(rt.Find("Modes/Mode1"), &reason));
  // 0 is what the fresh store reads; had the press gone through, it would be 1.
  EXPECT_EQ(DB::ModeID(), 0);
  EXPECT_FALSE(rt.Find("Loading")->activeSelf());
}

// A store holding what the game never writes (edited by hand, or damaged):
// the menu shows the nearest sound value, warns naming the key, and leaves
// the store as it was.
TEST_F(Menu, ADamagedStoredValueIsShownAsTheAbsentOneAndKeptInTheStore) {
  // Each row damages one key and leaves the other absent, so the remaining columns show the
  // defaults: the UnlockedModes row still expects cash "0". The sound balance is the control,
  // which must show as stored and raise no warning.
  const struct {
    const char* label;
    const char* key;
    int stored;
    const char* cash;
    bool flatOpen;
    bool warned;
  } cases[] = {
      {"a balance below 0", "Cash", -1000, "0", true, true},
      {"the lowest int", "Cash", std::numeric_limits<int>::min(), "0", true, true},
      {"a sound balance", "Cash", 250, "250", true, false},
      {"unlocked below 0 would shut even the Flat", "UnlockedModes", -5, "0", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The assignment destroys the store that was current, so SetCurrent has to follow before
    // anything reads through DB.
    store = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(store.get());
    // Written straight to the store, not through DB, so the raw value is what the menu finds.
    store->SetInt(c.key, c.stored);
    // Cleared per case, or a warning from an earlier row would count for this one.
    platform::Log::Clear();
    Open();
    EXPECT_EQ(CashText(), c.cash);
    EXPECT_EQ(ModeButton(0)->IsInteractable(), c.flatOpen);
    EXPECT_FALSE(ModeButton(1)->IsInteractable());
    // The fallback 12345 matches no row's value, so a key that had been removed would fail here as
    // well as one overwritten.
    EXPECT_EQ(store->GetInt(c.key, 12345), c.stored) << "opening the menu writes nothing over it";
    // The key is searched for with its quotes, so a warning that merely contains the word does not
    // count.
    bool warned = false;
    for (const auto& l : platform::Log::Lines())
      warned = warned || (l.level == platform::LogLevel::Warning &&
                          l.text.find(std::string("\"") + c.key + "\"") != std::string::npos);
    EXPECT_EQ(warned, c.warned);
  }
}

}  // namespace
}  // namespace lf::test
