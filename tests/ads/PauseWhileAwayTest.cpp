// A level paused because the window lost the player's focus shows the pause
// panel and its banner, as the pause button does, but asks for no
// interstitial: it would count down to nobody and be over, unseen, by the
// time the player comes back.
#include "AdsFixture.h"
#include "platform/core/GameObject.h"

namespace lf::test {
namespace {

using Kind = FullScreenAd::Kind;

class PauseWhileAway : public AdsFixture {};

TEST_F(PauseWhileAway, OnlyThePlayersOwnPauseAsksForAnInterstitial) {
  const struct {
    const char* label;
    bool away;
    int interstitials;
  } cases[] = {
      {"the pause button", false, 1},
      {"the window lost the focus", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    Load(AdsObject() + "," + LevelObjects() + R"(, {"name": "Pause", "active": false})");
    ui->PauseCanvas = rt->Find("Pause");
    auto mrec = net->banners[1];
    Ads::ins->LoadInterstitial();
    auto inter = net->Fill(Kind::Interstitial);
    Frames(1);
    if (c.away) gm->PauseWhileAway();
    else gm->PauseGame(true);
    EXPECT_TRUE(rt->Find("Pause")->activeSelf());
    EXPECT_FLOAT_EQ(rt->time().timeScale, 0);
    EXPECT_EQ(mrec->shows, 1) << "the pause panel looks the same";
    EXPECT_EQ(inter->shows, c.interstitials);
    gm->PauseGame(false);  // the player's Resume
    EXPECT_FALSE(rt->Find("Pause")->activeSelf());
    EXPECT_EQ(mrec->hides, 1);
    EXPECT_EQ(inter->shows, c.interstitials);
    TearDown();
  }
}

}  // namespace
}  // namespace lf::test
