/*
 * Steps a Runtime frame by frame to check how HouseAdNetwork loads, shows, pays for and closes
 * ads. Make() builds a new Runtime with the network installed, Loaded() requests an ad and runs
 * frames until the answer is in, and a test then shows the ad, runs down its countdown and presses
 * its close button through the UI. Answers and rewards arrive on a thread other than the test's,
 * so the counters raised by callbacks are atomic. Banners follow a path of their own, with Load()
 * and Show() in either order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAdUnits.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace lf::platform::ads {
namespace {

// Sixty frames make one second; tests that must be past a one-second mark run 61.
constexpr float kDt = 1.0f / 60;

class HouseNetwork : public ::testing::Test {
 protected:
  void Make(HouseAdSettings s, const char* catalogue = R"({"creatives": [{"headline": "H"}]})") {
    // The Runtime owns the network, so this pointer is cleared before its owner goes. The cast
    // back from AdService holds because the object installed is the one made right here.
    net = nullptr;
    rt.reset();
    rt = std::make_unique<Runtime>();
    std::string problems;
    net = static_cast<HouseAdNetwork*>(&rt->Install<AdService>(
        std::make_unique<HouseAdNetwork>(*rt, s, HouseCreatives::Parse(catalogue, "t", problems))));
  }
  // Each request is filled, and equal ends of the latency range take chance out of the timing: an
  // answer is due after 0.1 s, which is 6 frames.
  static HouseAdSettings Quick() {
    HouseAdSettings s;
    s.fillRate = 1;
    s.latencyMin = s.latencyMax = 0.1;
    s.rewardedSeconds = 2;
    s.interstitialSeconds = 1;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame(kDt);
  }
  // Loads an ad of the kind and waits for the answer.
  std::shared_ptr<FullScreenAd> Loaded(FullScreenAd::Kind kind, const std::string& unit, std::optional<AdError>* error = nullptr) {
    std::shared_ptr<FullScreenAd> got;
    std::atomic<bool> answered{false};
    auto done = [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
      got = ad;
      // Written on success too, so an error kept from an earlier request is replaced by an empty
      // value.
      if (error) *error = e;
      callbackThread = std::this_thread::get_id();
      // Set last: the loop below stops on this flag, and the atomic store makes the writes before
      // it visible to the test's thread.
      answered = true;
    };
    if (kind == FullScreenAd::Kind::Rewarded) net->LoadRewarded(unit, {}, done);
    else if (kind == FullScreenAd::Kind::AppOpen) net->LoadAppOpen(unit, ScreenOrientation::LandscapeLeft, {}, done);
    else net->LoadInterstitial(unit, {}, done);
    // Thirty frames are half a second, more than the longest latency used in these tests, 0.3 s or
    // 18 frames.
    for (int i = 0; i < 30 && !answered; ++i) Frames(1);
    EXPECT_TRUE(answered);
    return got;
  }
  // Null while no full-screen ad is up, which is how tests see that one has gone.
  GameObject* Close() { return rt->Find("HouseAds/FullScreen/Close"); }

  std::unique_ptr<Runtime> rt;
  HouseAdNetwork* net = nullptr;
  std::thread::id callbackThread;
};

TEST_F(HouseNetwork, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  Make(Quick());
  // With this on, appPaused is set while the ad is up and lifted once it closes. The ad's own
  // countdown goes on in the meantime.
  net->SetAppPauseOnBackground(true);
  auto ad = Loaded(FullScreenAd::Kind::Rewarded, "house:20481/1004");
  ASSERT_NE(ad, nullptr);
  EXPECT_NE(callbackThread, std::this_thread::get_id());

  std::atomic<int> rewards{0}, closed{0};
  FullScreenEvents e;
  e.closed = [&] { ++closed; };
  ad->SetEvents(e);
  // Closed after one of its two seconds: nothing.
  ad->Show([&](const Reward&) { ++rewards; });
  ASSERT_NE(Close(), nullptr);
  EXPECT_TRUE(rt->time().appPaused);
  // Just over one of the ad's two seconds, so the countdown text has one left to show.
  Frames(61);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(rt->Find("HouseAds/FullScreen/Countdown")->GetComponent<Text>()->GetText(), "Reward in 1");
  ASSERT_TRUE(UISystem::PressButton(Close()));
  // More than three seconds, longer than the whole ad, so a countdown still running after the
  // close would pay out here.
  Frames(200);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(rt->time().appPaused);
  EXPECT_FALSE(ad->CanShowAd());

  // A fresh one watched to the end pays once, even if left open longer.
  auto second = Loaded(FullScreenAd::Kind::Rewarded, "house:20481/1004");
  std::thread::id paidOn;
  second->Show([&](const Reward& r) {
    ++rewards;
    EXPECT_EQ(r.amount, 1);
    paidOn = std::this_thread::get_id();
  });
  // The ad's two seconds, plus two frames for the countdown to end and the callback to come
  // through.
  Frames(60 * 2 + 2);
  EXPECT_EQ(rewards, 1);
  EXPECT_NE(paidOn, std::this_thread::get_id());
  // Two more seconds with the ad still open: its length passes a second time and must not pay
  // again.
  Frames(120);
  ASSERT_TRUE(UISystem::PressButton(Close()));
  Frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Close(), nullptr);
}

TEST_F(HouseNetwork, AnInterstitialClosesOnlyAfterItsCountdownAndShowsOnce) {
  Make(Quick());
  auto ad = Loaded(FullScreenAd::Kind::Interstitial, "house:20481/1003");
  std::optional<AdError> failed;
  FullScreenEvents e;
  e.failed = [&](const AdError& err) { failed = err; };
  ad->SetEvents(e);
  ASSERT_TRUE(ad->CanShowAd());
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  // The close button is there from the start but stays locked for the interstitial's one second. A
  // rewarded ad can be closed at any time, at the price of the reward.
  EXPECT_FALSE(Close()->GetComponent<Button>()->IsInteractable());
  Frames(61);
  EXPECT_TRUE(Close()->GetComponent<Button>()->IsInteractable());
  ASSERT_TRUE(UISystem::PressButton(Close()));
  Frames(2);
  ad->Show();  // shown already
  // A refused Show() is reported through the failed event, so a frame is run before the result is
  // read.
  Frames(1);
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->kind, AdError::Kind::AlreadyShown);
}

// The idle game keeps its frame rate while the ads go on by themselves.
TEST_F(HouseNetwork, MovesWhileAnAnswerIsOnItsWayOrACountdownRuns) {
  Make(Quick());
  EXPECT_FALSE(net->Moving()) << "nothing asked";
  std::shared_ptr<FullScreenAd> ad;
  net->LoadInterstitial("house:20481/1003", {}, [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
  EXPECT_TRUE(net->Moving()) << "an answer on its way";
  for (int i = 0; i < 30 && !ad; ++i) Frames(1);
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(net->Moving()) << "answered, not shown";
  ad->Show();
  Frames(1);
  EXPECT_TRUE(net->Moving()) << "the countdown runs";
  Frames(61);
  ASSERT_TRUE(Close()->GetComponent<Button>()->IsInteractable());
  EXPECT_FALSE(net->Moving()) << "the countdown is over: the ad waits for the player";
  ASSERT_TRUE(UISystem::PressButton(Close()));
  Frames(2);
  EXPECT_FALSE(net->Moving()) << "closed";
}

// Without a pointer: Enter (or the pad's A) closes a full-screen ad once it
// may be closed, and so do Esc and the pad's B (cancel); before that they
// press nothing, not the ad's own button.
TEST_F(HouseNetwork, KeysCloseAFullScreenAdOnceItMayClose) {
  // The interstitial runs one second, so 10 frames fall inside its countdown and 70 lie beyond it.
  // The rewarded and app-open ads can be closed after 10 frames already.
  const struct {
    const char* label;
    FullScreenAd::Kind kind;
    const char* unit;
    int framesBeforeEnter;
    bool closes;
    bool cancel = false;  // Esc / B rather than Enter / A
  } cases[] = {
      {"an interstitial counting down", FullScreenAd::Kind::Interstitial, "house:20481/1003", 10, false},
      {"an interstitial after its countdown", FullScreenAd::Kind::Interstitial, "house:20481/1003", 70, true},
      {"a rewarded ad skipped", FullScreenAd::Kind::Rewarded, "house:20481/1004", 10, true},
      {"Esc on an interstitial counting down", FullScreenAd::Kind::Interstitial, "house:20481/1003", 10, false, true},
      {"Esc after its countdown", FullScreenAd::Kind::Interstitial, "house:20481/1003", 70, true, true},
      {"Esc skips a rewarded ad", FullScreenAd::Kind::Rewarded, "house:20481/1004", 10, true, true},
      {"Esc on an app-open ad", FullScreenAd::Kind::AppOpen, "house:20481/1001", 10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Make(Quick());
    auto& ui = rt->Install(std::make_unique<UISystem>());
    ui.SetScreenSize({1280, 720});
    auto ad = Loaded(c.kind, c.unit);
    ASSERT_NE(ad, nullptr);
    std::atomic<int> closed{0}, clicked{0};
    FullScreenEvents e;
    e.closed = [&] { ++closed; };
    e.clicked = [&] { ++clicked; };
    ad->SetEvents(e);
    if (c.kind == FullScreenAd::Kind::Rewarded) ad->Show([](const Reward&) {});
    else ad->Show();
    Frames(c.framesBeforeEnter);
    // Layout is run by hand, after the ad's buttons have appeared and before a key is tried on
    // them.
    ui.Layout(*rt);
    // Both calls tell whether they pressed something, so during a countdown the answer must be
    // false.
    EXPECT_EQ(c.cancel ? ui.CancelFocus(*rt) : ui.SubmitFocus(*rt), c.closes);
    Frames(3);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    EXPECT_EQ(Close() == nullptr, c.closes);
    EXPECT_EQ(clicked, 0) << "the ad's own button was not pressed";
  }
}

// A resting game draws a few frames a second, each longer than the frame
// time cap: the countdown still follows the clock on the wall.
TEST_F(HouseNetwork, TheCountdownKeepsRealTimeWhenFramesAreFarApart) {
  // Each row adds up to the same second: 60 frames of 1/60, 4 of 0.25 or 2 of 0.5. Counting only
  // the capped part of a long frame would leave the last two rows short of it.
  const struct {
    float frameSeconds;
    int framesToClose;  // the interstitial runs 1 s
  } cases[] = {{1.0f / 60, 60}, {0.25f, 4}, {0.5f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameSeconds);
    Make(Quick());
    auto ad = Loaded(FullScreenAd::Kind::Interstitial, "house:20481/1003");
    ASSERT_NE(ad, nullptr);
    ad->Show();
    // Stops one frame before the end: with frames of 0.25 s that is 0.75 s, and the button must
    // still be locked.
    for (int i = 0; i < c.framesToClose - 1; ++i) rt->Frame(c.frameSeconds);
    EXPECT_FALSE(Close()->GetComponent<Button>()->IsInteractable()) << "a frame early";
    // The extra millisecond carries the sum past one second, so rounding in the added frame times
    // can't leave it just short.
    rt->Frame(c.frameSeconds + 0.001f);
    EXPECT_TRUE(Close()->GetComponent<Button>()->IsInteractable());
  }
}

TEST_F(HouseNetwork, UnfilledRequestsReportTheConfiguredFailuresAndTestUnitsAlwaysFill) {
  HouseAdSettings s = Quick();
  // No ordinary unit is filled at rate 0, and a list with a single kind fixes which error comes
  // back.
  s.fillRate = 0;
  s.failures = {AdError::Kind::Timeout};
  Make(s);
  std::optional<AdError> error;
  EXPECT_EQ(Loaded(FullScreenAd::Kind::Interstitial, "house:20481/1003", &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, AdError::Kind::Timeout);
  // A test unit gets its ad even at rate 0.
  EXPECT_NE(Loaded(FullScreenAd::Kind::Interstitial, HouseAdUnits::kTestInterstitial, &error), nullptr);
  EXPECT_FALSE(error);
  // An id of another format is refused as an invalid request, not counted as unfilled, and the
  // message carries the id so that the wrong setting can be found.
  EXPECT_EQ(Loaded(FullScreenAd::Kind::Interstitial, "ca-app-pub-123/456", &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, AdError::Kind::InvalidRequest);
  EXPECT_NE(error->GetMessage().find("ca-app-pub-123/456"), std::string::npos);
}

TEST_F(HouseNetwork, TheSameSeedGivesTheSameAnswers) {
  HouseAdSettings s = Quick();
  s.fillRate = 0.5;
  s.latencyMin = 0.05;
  s.latencyMax = 0.3;
  // Make() starts the network again from the same seed. The string holds the outcome of each of
  // the 12 requests and the frame it came in, so the draw for filling and the draw for latency
  // must both repeat.
  auto answers = [&] {
    Make(s);
    std::string out;
    for (int i = 0; i < 12; ++i) {
      std::optional<AdError> e;
      Loaded(FullScreenAd::Kind::Interstitial, "house:20481/1003", &e);
      out += e ? AdErrorKindName(e->kind) : "ad";
      out += std::to_string(rt->time().frameCount) + " ";
    }
    return out;
  };
  const std::string first = answers();
  EXPECT_EQ(answers(), first);
  // Both outcomes have to occur, since twelve equal answers would match without showing that
  // chance repeats.
  EXPECT_NE(first.find("ad"), std::string::npos);
  EXPECT_NE(first.find("no-fill"), std::string::npos);
}

TEST_F(HouseNetwork, ABannerShowsOnlyOnceLoadedAndShown) {
  Make(Quick());
  auto banner = net->CreateBanner("house:20481/1001", AdSize::Banner(), AdPosition::TopRight);
  std::atomic<int> loaded{0}, impressions{0};
  BannerEvents e;
  e.loaded = [&] { ++loaded; };
  e.impression = [&] { ++impressions; };
  banner->SetEvents(e);
  banner->Load({});
  // Show() comes before the load has been answered and is remembered, so the banner appears by
  // itself later.
  banner->Show();
  // Three frames are 0.05 s, half the latency. The ten that follow make 13 in all, well past the 6
  // needed.
  Frames(3);
  EXPECT_EQ(loaded, 0);
  auto* view = static_cast<HouseBannerView*>(banner.get());
  EXPECT_EQ(view->object(), nullptr);
  Frames(10);
  EXPECT_EQ(loaded, 1);
  ASSERT_NE(view->object(), nullptr);
  EXPECT_TRUE(view->object()->activeSelf());
  Frames(1);
  EXPECT_EQ(impressions, 1);
  banner->Hide();
  EXPECT_FALSE(view->object()->activeSelf());
  banner->Show();
  Frames(2);
  EXPECT_EQ(impressions, 1);  // one impression per load
}

// A banner kept for the whole run (the top one, shown again by every
// screen) shows the next promotion each time it comes back after it was
// seen, rather than the first one everywhere.
TEST_F(HouseNetwork, ABannerShownAgainShowsTheNextPromotion) {
  enum Op { Show, Hide };
  // The promotion moves on only when a banner that was seen is hidden and shown again. Two Shows
  // in a row stay on A, a Hide before the first Show uses nothing up, and the fourth showing wraps
  // round: A, B, C, A.
  const struct {
    const char* label;
    std::vector<Op> ops;
    const char* headline;
  } cases[] = {
      {"shown", {Show}, "A"},
      {"hidden and shown again", {Show, Hide, Show}, "B"},
      {"shown twice in a row", {Show, Show}, "A"},
      {"three screens", {Show, Hide, Show, Hide, Show}, "C"},
      {"round the catalogue", {Show, Hide, Show, Hide, Show, Hide, Show}, "A"},
      {"hidden before it was ever seen", {Hide, Show}, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Make(Quick(), R"({"creatives": [{"headline": "A"}, {"headline": "B"}, {"headline": "C"}]})");
    auto banner = net->CreateBanner("house:20481/1001", AdSize::Banner(), AdPosition::TopRight);
    banner->Load({});
    // Long enough for the load to finish, so every case starts with a loaded banner that hasn't
    // been shown.
    Frames(10);
    for (Op op : c.ops) {
      if (op == Show) banner->Show();
      else banner->Hide();
      // Gives a shown banner a frame in which it is seen before the next step hides it.
      Frames(1);
    }
    auto* view = static_cast<HouseBannerView*>(banner.get());
    ASSERT_NE(view->object(), nullptr);
    GameObject* headline = view->object()->Find("Face/Headline");
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(headline->GetComponent<Text>()->text, c.headline);
    EXPECT_TRUE(view->object()->activeSelf());
  }
}

}  // namespace
}  // namespace lf::platform::ads
