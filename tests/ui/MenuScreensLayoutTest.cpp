// The generated screens (splash, menu, loading screen, settings panel) on
// every landscape shape a player may have: nothing leaves the screen, and
// the menu's cards neither overlap each other nor the title or the cash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutChecks.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace lf::test {
namespace {

using platform::Canvas;
using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

struct Screen {
  const char* name;
  Vec2 pixels;
};
const Screen kScreens[] = {{"Hd1280x720", {1280, 720}},
                           {"Phone2340x1080", {2340, 1080}},
                           {"Tablet2048x1536", {2048, 1536}},
                           {"Laptop1920x1200", {1920, 1200}},
                           {"Ultrawide3440x1440", {3440, 1440}}};

class Screens : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { platform::KeyValueStore::SetCurrent(store.get()); }
  void TearDown() override { platform::KeyValueStore::SetCurrent(nullptr); }

  // Loads the scene with every panel shown, laid out for the screen.
  void Show(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow(scene, &error)) << error;
    all.clear();
    for (const auto& r : rt.roots()) Collect(*r, all);
    for (GameObject* o : all) o->SetActive(true);
    for (GameObject* o : all)
      if (auto* c = o->GetComponent<Canvas>()) c->SetScreenSize(GetParam().pixels);
  }
  Rect RectOf(const std::string& path) const { return rt.Find(path)->GetComponent<RectTransform>()->rect(); }

  std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::Open(":memory:");
  platform::Runtime rt;
  std::vector<GameObject*> all;
};

TEST_P(Screens, EverythingLiesOnScreen) {
  for (const char* scene : {"Splash", "Menu"}) {
    SCOPED_TRACE(scene);
    Show(scene);
    ExpectInsideTheirCanvases(all, false);
  }
}

TEST_P(Screens, MenuCardsStandClearOfEachOtherAndTheTopBar) {
  Show("Menu");
  const std::vector<std::string> parts = {"MenuCanvas/Modes/Mode0", "MenuCanvas/Modes/Mode1", "MenuCanvas/Modes/Mode2",
                                          "MenuCanvas/Title", "MenuCanvas/Cash", "MenuCanvas/SettingsButton",
                                          "MenuCanvas/Hint"};
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(Overlap(RectOf(parts[i]), RectOf(parts[j]))) << parts[i] << " / " << parts[j];
  // Inside a card: the picture, the name and the stars one under the other.
  for (int m = 0; m < 3; ++m) {
    const std::string card = "MenuCanvas/Modes/Mode" + std::to_string(m) + "/";
    const Rect picture = RectOf(card + "Picture"), name = RectOf(card + "Name"), stars = RectOf(card + "Markers");
    EXPECT_FALSE(Overlap(picture, name)) << card;
    EXPECT_FALSE(Overlap(name, stars)) << card;
    EXPECT_GT(picture.y, name.y) << card;
  }
}

// While a level loads, the medium rectangle stands at the bottom left and
// the simple banner at the top right (300 x 250 and 320 x 50 units of a
// 720-pixel-high screen: 1.5 canvas units each). The loading screen's title,
// bar and tip stay clear of both.
TEST_P(Screens, TheLoadingScreenStandsClearOfTheBanners) {
  Show("Menu");
  const Vec2 canvas = rt.Find("Loading")->GetComponent<Canvas>()->size();
  const Rect mrec{0, 0, 300 * 1.5f, 250 * 1.5f};
  const Rect banner{canvas.x - 320 * 1.5f, canvas.y - 50 * 1.5f, 320 * 1.5f, 50 * 1.5f};
  for (const char* part : {"Loading/Title", "Loading/Subtitle", "Loading/Bar", "Loading/Tip"}) {
    EXPECT_FALSE(Overlap(RectOf(part), mrec)) << part << " under the medium rectangle";
    EXPECT_FALSE(Overlap(RectOf(part), banner)) << part << " under the banner";
  }
}

// The menu shows the simple banner at the top right: nothing the player
// reads or presses lies under it.
TEST_P(Screens, TheMenuStandsClearOfTheBanner) {
  Show("Menu");
  const Vec2 canvas = rt.Find("MenuCanvas")->GetComponent<Canvas>()->size();
  const Rect banner{canvas.x - 320 * 1.5f, canvas.y - 50 * 1.5f, 320 * 1.5f, 50 * 1.5f};
  for (const char* part : {"MenuCanvas/SettingsButton", "MenuCanvas/Cash", "MenuCanvas/Title", "MenuCanvas/Tagline",
                           "MenuCanvas/Modes/Mode0", "MenuCanvas/Modes/Mode1", "MenuCanvas/Modes/Mode2"})
    EXPECT_FALSE(Overlap(RectOf(part), banner)) << part;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Screens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
