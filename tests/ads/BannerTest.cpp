/*
 * Exercises the ad manager's banner handling against the fake ad network. Load runs the scene's
 * first frame, so an active manager has already created its banners when a test body continues:
 * the simple one at net->banners[0], the medium rectangle at [1]. Tests then call the manager or
 * fire the fake's events, and compare the fake's counters and the debug log. Start-up fills that
 * log too, so tests that check exact lines clear it first.
 */
#include <algorithm>

#include "AdsFixture.h"
#include "platform/ads/HouseAdUnits.h"

namespace lf::test {
namespace {

using Kind = FullScreenAd::Kind;

class Banners : public AdsFixture {};

// Returns a position counted from the start of the list, not from `from`, so results can be
// compared with each other. `from` must not exceed the list's size.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  auto it = std::find(lines.begin() + long(from), lines.end(), line);
  return it == lines.end() ? std::string::npos : size_t(it - lines.begin());
}

TEST_F(Banners, StartUpCreatesBothBannersAfterTheirNoBannerMessages) {
  Load(AdsObject());
  const auto lines = DebugLines();
  const size_t noSimple = IndexOf(lines, "NO Simple banner is available to show");
  const size_t noMRec = IndexOf(lines, "NO MRec banner is available to show");
  // These two stop the test on failure, because the positions serve as search offsets below and
  // npos would start the search outside the list.
  ASSERT_NE(noSimple, std::string::npos);
  ASSERT_NE(noMRec, std::string::npos);
  EXPECT_LT(noSimple, noMRec);
  // Equality with the next position proves that each request directly follows its own message,
  // with nothing logged between.
  EXPECT_EQ(IndexOf(lines, "Requesting Banner ad.", noSimple), noSimple + 1);
  EXPECT_EQ(IndexOf(lines, "Requesting Banner ad.", noMRec), noMRec + 1);
  ASSERT_EQ(net->banners.size(), 2u);
  EXPECT_EQ(net->banners[0]->size, AdSize::Banner());
  EXPECT_EQ(net->banners[0]->position, AdPosition::TopRight);
  EXPECT_EQ(net->banners[0]->unitId, "house:20481/1001");
  EXPECT_EQ(net->banners[1]->size, AdSize::MediumRectangle());
  EXPECT_EQ(net->banners[1]->position, AdPosition::BottomLeft);
  for (const auto& b : net->banners) {
    EXPECT_EQ(b->loads, 1);
    EXPECT_EQ(b->shows, 0);  // created and loaded, never told to show
  }
  // The rest of the start-up, in order: pause option, request configuration, initialisation.
  EXPECT_TRUE(net->pauseOnBackground);
  EXPECT_EQ(net->config.tagForChildDirectedTreatment, RequestConfiguration::ChildDirected::Unspecified);
  ASSERT_EQ(net->config.testDeviceIds.size(), 2u);
  EXPECT_EQ(net->config.testDeviceIds[0], "SIMULATOR");
  // Only the length of the second id is checked.
  EXPECT_EQ(net->config.testDeviceIds[1].size(), 32u);
  EXPECT_EQ(net->initializations, 1);
  EXPECT_EQ(net->LoadsOf(Kind::AppOpen), 1);
  EXPECT_EQ(net->appListeners.size(), 1u);
  EXPECT_TRUE(rt->Find("Ads")->persistent());
}

// Counts calls against loads: three shows, one hide and a fourth show leave the simple banner at 4
// shows, 1 hide and still the single load from start-up.
TEST_F(Banners, ShowingACreatedBannerLogsTheDigitOneEveryCallAndNeverReloads) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  for (int i = 0; i < 3; ++i) ads->ShowBanner(AdSize::Banner());
  ads->ShowBanner(AdSize::MediumRectangle());
  EXPECT_EQ(Count("Showing simple banner number:1"), 3);
  EXPECT_EQ(Count("Showing MRec banner number:1"), 1);
  EXPECT_EQ(net->banners.size(), 2u);
  EXPECT_EQ(net->banners[0]->shows, 3);
  EXPECT_EQ(net->banners[0]->loads, 1);
  // Hidden, then shown again without a load.
  ads->HideBanner(AdSize::Banner());
  EXPECT_EQ(Count("Hide Simple banner called"), 1);
  ads->ShowBanner(AdSize::Banner());
  EXPECT_EQ(net->banners[0]->hides, 1);
  EXPECT_EQ(net->banners[0]->shows, 4);
  EXPECT_EQ(net->banners[0]->loads, 1);
}

TEST_F(Banners, HidingOrDestroyingBeforeABannerExists) {
  // An ad manager that has not started holds no banner.
  Load(R"({"name": "Off", "active": false, "components": [{"type": "Ads"}]})");
  // Reached through its object's path, since this test is about a manager that never became
  // active.
  Ads* ads = rt->Find("Off")->GetComponent<Ads>();
  ads->HideBanner(AdSize::Banner());
  ads->HideBanner(AdSize::MediumRectangle());
  // Checked before the destroys, which do log: hiding a missing banner is silent, destroying one
  // is reported.
  EXPECT_TRUE(DebugLines().empty());
  ads->DestroyBanner(AdSize::Banner());
  ads->DestroyBanner(AdSize::MediumRectangle());
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"No Simple Banner to destroy here", "No MRec Banner to destroy here"}));
  EXPECT_TRUE(net->banners.empty());
}

TEST_F(Banners, ADestroyedBannerIsCreatedAgainByTheNextShow) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  // Held so that its destroy count can be read after the manager has let go of it.
  auto first = net->banners[0];
  ads->DestroyBanner(AdSize::Banner());
  EXPECT_EQ(first->destroys, 1);
  EXPECT_EQ(ads->simpleBanner(), nullptr);
  platform::Log::Clear();
  ads->ShowBanner(AdSize::Banner());
  EXPECT_EQ(Count("NO Simple banner is available to show"), 1);
  // The fake keeps destroyed banners in its list, so the two from start-up plus the new one make
  // three, and the replacement is at index 2.
  ASSERT_EQ(net->banners.size(), 3u);
  EXPECT_EQ(ads->simpleBanner(), net->banners[2]);
}

TEST_F(Banners, AnOddSizeSelectsNothing) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  platform::Log::Clear();
  // The first three are near misses, each differing from a banner size in one property: height,
  // kind or orientation. A match on width and height alone would wrongly accept the second and
  // third.
  const AdSize odd[] = {
      {320, 51},
      {300, 250, AdSize::Kind::AnchoredAdaptive},
      {320, 50, AdSize::Kind::Standard, Orientation::Portrait},
      {0, 0},
  };
  for (const AdSize& size : odd) {
    ads->ShowBanner(size);
    ads->HideBanner(size);
    ads->DestroyBanner(size);
  }
  EXPECT_TRUE(DebugLines().empty());
  EXPECT_EQ(net->banners.size(), 2u);
  // The counters show that no existing banner was touched, which the empty log alone would not
  // prove.
  for (const auto& b : net->banners) {
    EXPECT_EQ(b->shows, 0);
    EXPECT_EQ(b->hides, 0);
    EXPECT_EQ(b->destroys, 0);
  }
}

TEST_F(Banners, TestModeGivesBothBannersTheSameTestUnit) {
  Load(AdsObject("Ads", true));
  ASSERT_EQ(net->banners.size(), 2u);
  EXPECT_EQ(net->banners[0]->unitId, platform::ads::HouseAdUnits::kTestBanner);
  EXPECT_EQ(net->banners[1]->unitId, platform::ads::HouseAdUnits::kTestBanner);
  // The list must hold an entry before loads[0] is read; the first full-screen load is the
  // app-open ad.
  ASSERT_FALSE(net->loads.empty());
  EXPECT_EQ(net->loads[0].unitId, platform::ads::HouseAdUnits::kTestAppOpen);
}

TEST_F(Banners, WithPrintLogsOffTheServiceIsSilent) {
  Load(AdsObject("Ads", false, false));
  Ads* ads = Ads::ins.get();
  ads->ShowBanner(AdSize::Banner());
  ads->HideBanner(AdSize::MediumRectangle());
  ads->ShowInterstitial();
  ads->ShowRVideo(RewardType::x2_reward);
  // Completes the initialisation from the network thread; the frames below let the runner carry
  // out what was posted.
  FakeAdNetwork::OnNetworkThread([&] { net->initDone({}); });
  net->banners[0]->events.loaded();
  Frames(2);
  // Reports each stray line as its own failure, so the output names the text that ignored the
  // setting.
  for (const auto& line : DebugLines()) ADD_FAILURE() << "logged: " << line;
  EXPECT_GT(net->posted, 0);  // the init step still ran through the runner, silently
}

TEST_F(Banners, BannerEventsLogTheirTexts) {
  Load(AdsObject());
  platform::Log::Clear();
  const auto& e = net->banners[1]->events;
  FakeAdNetwork::OnNetworkThread([&] {
    e.loaded();
    e.loadFailed(AdError{AdError::Kind::NoFill, 3, "No fill."});
    e.impression();
    e.clicked();
    e.opened();
    e.closed();
    // The amount does not fit in 32 bits, so a narrowing on its way to the log would change the
    // expected text.
    e.paid(AdValue{"USD", 1234567890123});
  });
  // Compares the whole list, so order and absence of extra lines count too. No frame runs first:
  // these texts do not wait for the runner.
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{
                              "MRec Banner ad loaded.",
                              "MRec Banner ad failed to load with error: No fill.",
                              "MRec Banner ad recorded an impression.",
                              "MRec Banner ad recorded a click.",
                              "MRec Banner ad opening.",
                              "MRec Banner ad closed.",
                              "MRec Banner ad received a paid event. (currency: USD, value: 1234567890123",
                          }));
}

// Both managers run the full start-up, giving two initialisations and 2 + 2 = 4 banners, but ins
// stays with the first one loaded.
TEST_F(Banners, ASecondAdManagerLeavesInsButStartsAgain) {
  Load(AdsObject("First") + "," + AdsObject("Second"));
  Ads* first = Find("First");
  Ads* second = Find("Second");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Ads::ins.get(), first);
  EXPECT_EQ(net->initializations, 2);
  EXPECT_EQ(net->banners.size(), 4u);
  EXPECT_NE(second->simpleBanner(), nullptr);
  EXPECT_NE(second->simpleBanner(), first->simpleBanner());
  EXPECT_TRUE(rt->Find("Second")->persistent());
}

TEST_F(Banners, InitialisationLogsOnTheNetworkThreadThenThroughTheRunner) {
  Load(AdsObject());
  platform::Log::Clear();
  FakeAdNetwork::OnNetworkThread([&] { net->initDone({}); });
  // Before any frame only the direct line is there; the second needs the frame below, which runs
  // the posted step.
  EXPECT_EQ(DebugLines(), std::vector<std::string>{"Initialization complete."});
  Frames(1);
  ASSERT_EQ(DebugLines().size(), 2u);
  EXPECT_NE(DebugLines()[1].find("House ad network"), std::string::npos);
}

}  // namespace
}  // namespace lf::test
