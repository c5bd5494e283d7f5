// The loading screen on a small fixture: the bar's pace, the tips as the bar
// passes half and four fifths, the version label, the end step one frame
// after the bar is done, and the two endings (load a scene, or hide).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/AppVersion.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Loading.h"

namespace lf::test {
namespace {

using platform::GameObject;
using platform::Log;
using platform::LogLevel;
using platform::Runtime;
using platform::Text;

constexpr float kFrame = 1.0f / 60;

std::string Fixture(const std::vector<std::string>& tips, bool loadScene, float fillSpeed) {
  std::string list;
  for (const auto& t : tips) list += (list.empty() ? "\"" : ", \"") + t + "\"";
  return R"({"objects": [{"name": "Screen", "active": false, "components": [
      {"type": "Loading", "loadingSlider": "./Bar", "versionTxt": "./Version", "instructText": "./Tip",
       "loadScene": )" + std::string(loadScene ? "true" : "false") + R"(, "SceneToLoad": "Arrival",
       "fillSpeed": )" + std::to_string(fillSpeed) + R"(, "instructions": [)" + list + R"(]}],
    "children": [
      {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": 1}]},
      {"name": "Version", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Tip", "components": [{"type": "RectTransform"}, {"type": "Text", "richText": true}]}]}]})";
}

const std::vector<std::string> kFiveTips = {"one", "two", "three", "four", "five"};

class LoadingScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::SetContentRoot(LF_TEST_DIR "/ui/content");
    Log::Clear();
  }
  void TearDown() override { Runtime::SetContentRoot(LF_CONTENT_DIR); }

  void Build(const std::vector<std::string>& tips, bool loadScene, float fillSpeed, const std::string& scene = "Level") {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText(scene, Fixture(tips, loadScene, fillSpeed), &error)) << error;
    screen = rt.Find("Screen");
    ASSERT_NE(screen, nullptr);
    loading = screen->GetComponent<Loading>();
  }
  float Fill() const { return rt.Find("Screen/Bar")->GetComponent<platform::Image>()->GetFillAmount(); }
  std::string Tip() const { return rt.Find("Screen/Tip")->GetComponent<Text>()->GetText(); }
  // Frames from activation until the screen has hidden itself (or the scene changed).
  int FramesUntilFinished(int limit = 100000) {
    for (int n = 1; n <= limit; ++n) {
      rt.Frame(kFrame);
      if (rt.activeSceneName() != "Level" || !rt.Find("Screen") || !rt.Find("Screen")->activeSelf()) return n;
    }
    return -1;
  }

  Runtime rt;
  GameObject* screen = nullptr;
  Loading* loading = nullptr;
};

// With five tips the first is drawn from the first three, and the next two
// follow from half and four fifths of the bar, whatever the draw.
TEST_F(LoadingScreen, FiveTipsFirstFromTheFirstThreeThenTheNextTwo) {
  std::vector<int> firsts;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    rt.random().Seed(seed);
    Build(kFiveTips, false, 100);
    screen->SetActive(true);
    const std::string first = Tip();
    int index = -1;
    for (int i = 0; i < 3; ++i)
      if (first == loading->TipText(i)) index = i;
    ASSERT_GE(index, 0) << first;
    firsts.push_back(index);
    while (screen->activeSelf()) {
      rt.Frame(kFrame);
      const float fill = Fill();
      if (!screen->activeSelf()) break;
      const int expected = fill >= 0.8f ? index + 2 : fill >= 0.5f ? index + 1 : index;
      ASSERT_EQ(Tip(), loading->TipText(expected)) << "fill " << fill;
    }
  }
  // Every one of the first three comes up over the seeds.
  for (int i = 0; i < 3; ++i) EXPECT_NE(std::count(firsts.begin(), firsts.end(), i), 0) << i;
}

TEST_F(LoadingScreen, TipsCarryTheOrangeTipMarkup) {
  Build(kFiveTips, false, 100);
  EXPECT_EQ(loading->TipText(1), "<color=#FFA313>Tip:</color> <color=#FFFFFF>two</color>");
}

TEST_F(LoadingScreen, VersionIsVFollowedByTheBuildVersion) {
  Build(kFiveTips, false, 100);
  screen->SetActive(true);
  const std::string shown = rt.Find("Screen/Version")->GetComponent<Text>()->GetText();
  ASSERT_FALSE(platform::AppVersion().empty());
  EXPECT_EQ(shown, "v" + std::string(platform::AppVersion()));
  EXPECT_EQ(shown.find(' '), std::string::npos);
}

// The bar grows by the physics step / 100 x fillSpeed per frame, whatever
// the frame time, stops at 0.9, and the end step runs one frame later.
TEST_F(LoadingScreen, BarCountsFramesAndDoublingTheSpeedHalvesThem) {
  struct Case {
    float fillSpeed;
    int frames;  // 0.9 / (0.02 / 100 x fillSpeed), plus the end step
  };
  const Case cases[] = {{10, 451}, {20, 226}, {40, 113}, {450, 11}};
  std::vector<int> measured;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillSpeed);
    Build(kFiveTips, false, c.fillSpeed);
    screen->SetActive(true);
    measured.push_back(FramesUntilFinished());
    EXPECT_NEAR(measured.back(), c.frames, 1);
  }
  // Each doubling of the speed halves the frames (the end step aside).
  for (size_t i = 0; i + 2 < measured.size(); ++i) EXPECT_NEAR(2 * (measured[i + 1] - 1), measured[i] - 1, 2) << i;

  Build(kFiveTips, false, 30);
  screen->SetActive(true);
  for (int i = 0; i < 140; ++i) rt.Frame(i % 2 ? 0.1f : 0.001f);  // uneven frames change nothing
  EXPECT_NEAR(Fill(), 140 * 0.006f, 1e-3);
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_GE(Fill(), 0.9f);
  EXPECT_LT(Fill(), 0.91f);  // it stops at 0.9 and never shows full
}

TEST_F(LoadingScreen, HidingScreenLoadsNothingAndStartsOverWhenActivatedAgain) {
  Build(kFiveTips, false, 300);
  screen->SetActive(true);
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_FALSE(screen->activeSelf());
  for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
  EXPECT_EQ(rt.activeSceneName(), "Level");
  EXPECT_EQ(rt.Find("Arrived"), nullptr);

  screen->SetActive(true);
  EXPECT_EQ(Fill(), 0.0f);
  rt.Frame(kFrame);
  EXPECT_NEAR(Fill(), 0.06f, 1e-4);
  EXPECT_TRUE(screen->activeSelf());
}

TEST_F(LoadingScreen, LoadingScreenLoadsItsSceneOneFrameAfterTheBarIsDone) {
  Build(kFiveTips, true, 300);  // 0.06 a frame: done at frame 15
  screen->SetActive(true);
  for (int i = 0; i < 15; ++i) rt.Frame(kFrame);
  EXPECT_GE(Fill(), 0.9f);
  EXPECT_EQ(rt.activeSceneName(), "Level");
  rt.Frame(kFrame);
  EXPECT_EQ(rt.activeSceneName(), "Arrival");
  EXPECT_NE(rt.Find("Arrived"), nullptr);
}

// Fewer than three tips leave no range to draw the first from: the screen
// shows what there is, every index stays inside the list, and it says so
// once.
TEST_F(LoadingScreen, FewerThanThreeTipsShowWhatThereIs) {
  struct Case {
    std::vector<std::string> tips;
    std::vector<std::string> shown;  // at the start, from half, from four fifths
  };
  const Case cases[] = {
      {{}, {"", "", ""}},
      {{"only"}, {"only", "only", "only"}},
      {{"first", "second"}, {"first", "second", "second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tips.size());
    Log::Clear();
    Build(c.tips, false, 100);
    auto expect = [&](const std::string& tip) {
      EXPECT_EQ(Tip(), tip.empty() ? "" : "<color=#FFA313>Tip:</color> <color=#FFFFFF>" + tip + "</color>");
    };
    for (int run = 0; run < 2; ++run) {
      screen->SetActive(true);
      expect(c.shown[0]);
      while (Fill() < 0.5f) rt.Frame(kFrame);
      expect(c.shown[1]);
      while (Fill() < 0.8f) rt.Frame(kFrame);
      expect(c.shown[2]);
      ASSERT_GT(FramesUntilFinished(), 0);
    }
    int warnings = 0;
    for (const auto& line : Log::Lines())
      if (line.level == LogLevel::Warning && line.text.find("tips") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
  }
}

}  // namespace
}  // namespace lf::test
