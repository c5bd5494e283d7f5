// The loading screen asks for both banners while it shows, except in the
// first scene, and hides both when it is done, in every scene.
#include "AdsFixture.h"
#include "ui/Loading.h"

namespace lf::test {
namespace {

class LoadingBanners : public AdsFixture {};

TEST_F(LoadingBanners, NoneAskedForInTheSplashBothHiddenAtTheEndEverywhere) {
  struct Case {
    const char* scene;
    int shows;  // of each banner, while the screen is up
  };
  for (const Case c : {Case{"Splash", 0}, Case{"Menu", 1}}) {
    SCOPED_TRACE(c.scene);
    Ads::ins.reset();
    std::string error;
    ASSERT_TRUE(rt->LoadSceneText(c.scene, "{\"objects\": [" + AdsObject() + R"(,
      {"name": "Screen", "active": false, "components": [{"type": "Loading", "loadScene": false,
        "fillSpeed": 300, "instructions": ["a", "b", "c"]}]}]})", &error)) << error;
    Frames(1);
    ASSERT_TRUE(Ads::ins);
    const auto& banners = net->banners;
    ASSERT_EQ(banners.size() % 2, 0u);
    auto simple = banners[banners.size() - 2], mrec = banners[banners.size() - 1];
    const int simpleShows = simple->shows, mrecShows = mrec->shows;
    const int simpleHides = simple->hides, mrecHides = mrec->hides;
    rt->Find("Screen")->SetActive(true);
    EXPECT_EQ(simple->shows - simpleShows, c.shows);
    EXPECT_EQ(mrec->shows - mrecShows, c.shows);
    for (int i = 0; i < 30 && rt->Find("Screen")->activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(rt->Find("Screen")->activeSelf());
    EXPECT_EQ(simple->hides - simpleHides, 1);
    EXPECT_EQ(mrec->hides - mrecHides, 1);
  }
}

}  // namespace
}  // namespace lf::test
