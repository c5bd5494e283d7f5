/*
 * Checks how the Ads manager loads, shows, replaces and expires its full-screen ads, with
 * FakeAdNetwork in the network's place. The usual path is a load request, Fill or Fail on the
 * network's thread, then one frame for the manager to take in the answer. Show calls are judged by
 * the ad's shows counter, by the log and by whether LoadsOf has grown. Time moves by stepping
 * frames, by writing the runtime's clock or by giving the manager a clock of the test's own.
 */
#include <chrono>

#include "AdsFixture.h"

namespace lf::test {
namespace {

using Kind = FullScreenAd::Kind;
using namespace std::chrono_literals;

class FullScreen : public AdsFixture {};

TEST_F(FullScreen, LoadAnswersAreTakenInOnlyOnTheMainThread) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  ads->LoadRV();
  auto ad = net->Fill(Kind::Rewarded);
  EXPECT_EQ(ads->rewarded(), nullptr);  // answered on the network's thread: not yet held
  Frames(1);
  EXPECT_EQ(ads->rewarded(), ad);
  EXPECT_EQ(Count("Rewarded ad loaded."), 1);
  // A failed load keeps the ad that is held.
  ads->LoadRV();
  net->Fail(Kind::Rewarded, "No fill.");
  Frames(1);
  EXPECT_EQ(ads->rewarded(), ad);
  EXPECT_EQ(Count("Rewarded ad failed to load with error: No fill."), 1);
}

struct ShowCase {
  const char* name;
  bool held;
  bool canShow;
  bool shown;
  const char* logged;
};

// A refused show asks for a new load at once, while a successful one does not: there the next load
// waits for the impression event, as the following test checks. The interstitial count rises only
// with a show that went through.
TEST_F(FullScreen, InterstitialReadyAndNotReady) {
  const ShowCase cases[] = {
      {"none held", false, true, false, "Interstitial Ad is not available"},
      {"held, cannot show", true, false, false, "Interstitial Ad is not available"},
      {"held and can show", true, true, true, "Showing Interstitial :"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Load(AdsObject() + "," + LevelObjects());
    Ads* ads = Ads::ins.get();
    std::shared_ptr<FakeFullScreen> ad;
    if (c.held) {
      ads->LoadInterstitial();
      ad = net->Fill(Kind::Interstitial);
      // Set before the frame in which the manager takes the ad in, so the manager does not hold it
      // in any other condition.
      ad->canShow = c.canShow;
      Frames(1);
    }
    const int loadsBefore = net->LoadsOf(Kind::Interstitial);
    const int count = ui->interstitialCount;
    // Drops the messages from loading the scene and the ad, so that Count sees only what
    // ShowInterstitial logs.
    platform::Log::Clear();
    ads->ShowInterstitial();
    EXPECT_EQ(Count(c.logged), 1);
    // In the first case there is no ad object, so its shows are taken as 0.
    EXPECT_EQ(ad ? ad->shows : 0, c.shown ? 1 : 0);
    EXPECT_EQ(ui->interstitialCount, count + (c.shown ? 1 : 0));
    EXPECT_EQ(net->LoadsOf(Kind::Interstitial), loadsBefore + (c.shown ? 0 : 1));
    EXPECT_EQ(ads->interstitialAd, ad);  // a held ad stays until a new one has loaded
    TearDown();
  }
}

TEST_F(FullScreen, TheInterstitialImpressionAsksForTheNextOneFromTheMainThread) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  ads->LoadInterstitial();
  auto ad = net->Fill(Kind::Interstitial);
  Frames(1);
  const int loads = net->LoadsOf(Kind::Interstitial);
  // The message is logged on the network's thread at once, but the new load waits for the next
  // frame, as the unchanged count before Frames(1) shows.
  FakeAdNetwork::OnNetworkThread([&] { ad->events.impression(); });
  EXPECT_EQ(Count("Interstitial ad recorded an impression."), 1);
  EXPECT_EQ(net->LoadsOf(Kind::Interstitial), loads);
  Frames(1);
  EXPECT_EQ(net->LoadsOf(Kind::Interstitial), loads + 1);
  // Closing or failing to show reloads nothing.
  FakeAdNetwork::OnNetworkThread([&] {
    ad->events.closed();
    ad->events.failed(AdError{AdError::Kind::Internal, 0, "broken"});
  });
  // Without this frame a reload queued by either event would go unnoticed.
  Frames(1);
  EXPECT_EQ(net->LoadsOf(Kind::Interstitial), loads + 1);
  EXPECT_EQ(Count("Interstitial ad failed to show with error: broken"), 1);
}

// A spent ad is treated like a missing one: the same message and one new load. A show that goes
// through adds no load here, because the next one is asked for when the reward is granted, and
// this test grants none.
TEST_F(FullScreen, RewardedAndRewardedInterstitialReadyAndNotReady) {
  struct Case {
    const char* name;
    bool inter;
    bool held;
    bool spent;  // held, but shown already (closed before its reward): it cannot show again
    const char* notReady;
  } cases[] = {
      {"rewarded, none held", false, false, false, "Rewarded ad is not ready yet."},
      {"rewarded, held", false, true, false, nullptr},
      {"rewarded, held but spent", false, true, true, "Rewarded ad is not ready yet."},
      {"rewarded interstitial, none held", true, false, false, "Rewarded interstitial ad is not ready yet."},
      {"rewarded interstitial, held", true, true, false, nullptr},
      {"rewarded interstitial, held but spent", true, true, true, "Rewarded interstitial ad is not ready yet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, so that an ad held in one is not carried into the next, where none
    // may be expected.
    SetUp();
    Load(AdsObject());
    Ads* ads = Ads::ins.get();
    const Kind kind = c.inter ? Kind::RewardedInterstitial : Kind::Rewarded;
    std::shared_ptr<FakeFullScreen> ad;
    if (c.held) {
      c.inter ? ads->LoadRI() : ads->LoadRV();
      ad = net->Fill(kind);
      ad->canShow = !c.spent;
      Frames(1);
    }
    const int loads = net->LoadsOf(kind);
    c.inter ? ads->ShowRInter(RewardType::unlockItem) : ads->ShowRVideo(RewardType::unlockItem);
    EXPECT_EQ(UserReward::rewardType, RewardType::unlockItem);  // stored whatever follows
    if (c.held && !c.spent) {
      EXPECT_EQ(ad->shows, 1);
      EXPECT_EQ(net->LoadsOf(kind), loads);
    } else {
      if (ad) EXPECT_EQ(ad->shows, 0);
      EXPECT_EQ(Count(c.notReady), 1);
      EXPECT_EQ(net->LoadsOf(kind), loads + 1);
    }
    TearDown();
  }
}

// Unless told otherwise an app-open ad ages by the game's running time,
// which a replay runs again exactly, never by the wall clock.
TEST_F(FullScreen, AnAppOpenAdAgesByTheGamesRunningTime) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  // The test asks for no load itself: the manager requests an app-open ad as it starts, and Fill
  // answers that request.
  net->Fill(Kind::AppOpen);
  Frames(1);
  ASSERT_TRUE(ads->IsAppOpenAdAvailable());
  const double loadedAt = rt->time().unscaledTime;
  // The steps are 14340 s, 14399 s and 14401 s, on both sides of the limit of 14400 s.
  struct Step {
    double played;  // seconds since the load
    bool available;
  } steps[] = {{3 * 3600.0 + 59 * 60, true}, {4 * 3600.0 - 1, true}, {4 * 3600.0 + 1, false}};
  for (const auto& s : steps) {
    // Writing the clock stands in for hours of play: 14340 s at 60 frames a second would take
    // 860400 frames.
    rt->time().unscaledTime = loadedAt + s.played;
    EXPECT_EQ(ads->IsAppOpenAdAvailable(), s.available) << s.played;
  }
}

TEST_F(FullScreen, AnAppOpenAdOlderThanFourHoursIsReplacedOnReturnToTheForeground) {
  auto now = std::chrono::system_clock::time_point(1000h);
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  // Set before the ad is filled, so that the load time and the later ages come from the same
  // clock. An ad taken in at 1000h and looked at when now is 1003h 59min is 3h 59min old.
  ads->SetClock([&] { return now; });
  auto first = net->Fill(Kind::AppOpen);
  Frames(1);
  ASSERT_EQ(ads->appOpen(), first);
  EXPECT_TRUE(ads->IsAppOpenAdAvailable());

  struct Step {
    std::chrono::seconds age;
    bool shown;
  } steps[] = {{3h + 59min, true}, {4h, false}, {4h + 1s, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.age.count());
    // The same ad object serves from step to step, so its counters are cleared for the checks
    // below.
    first->shows = 0;
    first->destroys = 0;
    now = std::chrono::system_clock::time_point(1000h) + s.age;
    const int loads = net->LoadsOf(Kind::AppOpen);
    FakeAdNetwork::OnNetworkThread([&] { net->appListeners[0](AppState::Foreground); });
    EXPECT_EQ(Count("App State is Foreground"), 1);
    EXPECT_EQ(first->shows, 0);  // only through the runner
    Frames(1);
    EXPECT_EQ(first->shows, s.shown ? 1 : 0);
    EXPECT_EQ(net->LoadsOf(Kind::AppOpen), loads + (s.shown ? 0 : 1));
    // At exactly four hours the ad has already expired. The manager destroys it and asks for a new
    // one in the same frame, and holds none until that load is answered.
    EXPECT_EQ(first->destroys, s.shown ? 0 : 1);
    if (!s.shown) {
      EXPECT_EQ(ads->appOpen(), nullptr);
      break;
    }
    // Otherwise the next step would count this step's foreground message as well.
    platform::Log::Clear();
  }
}

TEST_F(FullScreen, ABackgroundNotificationOnlyLogs) {
  Load(AdsObject());
  Ads* ads = Ads::ins.get();
  auto ad = net->Fill(Kind::AppOpen);
  Frames(1);
  const int loads = net->LoadsOf(Kind::AppOpen);
  FakeAdNetwork::OnNetworkThread([&] { net->appListeners[0](AppState::Background); });
  // Gives anything the notification might have queued a chance to run before the checks.
  Frames(2);
  EXPECT_EQ(Count("App State is Background"), 1);
  EXPECT_EQ(ad->shows, 0);
  EXPECT_EQ(net->LoadsOf(Kind::AppOpen), loads);
  EXPECT_EQ(ads->appOpen(), ad);
}

TEST_F(FullScreen, TheAppOpenAdComesSevenSecondsAfterStartUpAndTheInterstitialLoadsAfterThree) {
  Load(AdsObject());
  auto ad = net->Fill(Kind::AppOpen);
  EXPECT_EQ(net->LoadsOf(Kind::Interstitial), 0);
  // 182 frames are about 3.03 s, just past the three seconds. The 242 frames further down bring
  // the total to 424, about 7.07 s, so both checks stay clear of the exact boundary.
  Frames(60 * 3 + 2);
  EXPECT_EQ(net->LoadsOf(Kind::Interstitial), 1);
  EXPECT_EQ(ad->shows, 0);
  Frames(60 * 4 + 2);
  EXPECT_EQ(ad->shows, 1);
}

}  // namespace
}  // namespace lf::test
