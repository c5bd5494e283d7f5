// The settings panel opened over a paused level puts the pause's medium
// rectangle away while it is open, and back when it closes over the pause.
#include "AdsFixture.h"
#include "platform/core/GameObject.h"

namespace lf::test {
namespace {

class SettingsOverPause : public AdsFixture {
 protected:
  // A HUD whose pause panel is open or closed, with a settings panel under
  // it; the medium rectangle made and shown, as the pause does.
  void Open(bool paused) {
    Load(AdsObject() + R"(, {"name": "HUD", "components": [{"type": "UIManager", "PauseCanvas": "./Pause"}],
         "children": [{"name": "Pause", "active": )" + std::string(paused ? "true" : "false") + R"(},
                      {"name": "SettingsCanvas", "active": false, "components": [{"type": "SettingsOverPause"}]}]})");
    Ads::ins->ShowBanner(AdSize::MediumRectangle());
    mrec = net->banners.empty() ? nullptr : net->banners.back();
  }
  platform::GameObject* Panel() { return rt->Find("HUD/SettingsCanvas"); }
  std::shared_ptr<FakeBanner> mrec;
};

TEST_F(SettingsOverPause, TheMediumRectangleGivesWayWhileTheSettingsAreOpenOverThePause) {
  const struct {
    const char* label;
    bool paused;
    bool resumedWhileOpen;
    int hides, showsAfter;  // while open; shown again on closing
  } cases[] = {
      {"over the pause", true, false, 1, 1},
      {"not paused (the menu)", false, false, 0, 0},
      {"the pause ended while it was open", true, true, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    Open(c.paused);
    ASSERT_NE(mrec, nullptr);
    const int shows = mrec->shows;
    Panel()->SetActive(true);
    Frames(1);
    EXPECT_EQ(mrec->hides, c.hides);
    if (c.resumedWhileOpen) rt->Find("HUD/Pause")->SetActive(false);
    Panel()->SetActive(false);
    Frames(1);
    EXPECT_EQ(mrec->shows, shows + c.showsAfter);
    TearDown();
  }
}

}  // namespace
}  // namespace lf::test
