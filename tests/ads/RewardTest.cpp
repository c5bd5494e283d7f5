/*
 * Follows a reward from the moment an ad grants it to the stored cash, the HUD and the golden
 * item, then checks when pausing, the delay component and the cash threshold ask for an
 * interstitial. The reward tests load a level, set the cash, fill and show an ad, and run onReward
 * on the network's thread; a payout is due in the next frame. Its kind is shared through
 * UserReward::rewardType, which each show request sets.
 */
#include <thread>

#include "AdsFixture.h"
#include "items/CashItem.h"
#include "levels/DB.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

using Kind = FullScreenAd::Kind;

class Rewards : public AdsFixture {
 protected:
  // Needs a scene with the ad manager loaded, since it goes through Ads::ins. The frame matters
  // because a filled ad is held only once the main thread has taken it in.
  std::shared_ptr<FakeFullScreen> HeldRewarded() {
    Ads::ins->LoadRV();
    auto ad = net->Fill(Kind::Rewarded);
    Frames(1);
    return ad;
  }
};

TEST_F(Rewards, TheDoubleRewardPaysOnceWhenEarnedAndOnlyOnTheMainThread) {
  Load(AdsObject() + "," + LevelObjects());
  // What the level collected and the stored cash start equal, so the double reward adds 700 to 700
  // and gives 1400.
  ui->tarAchieved = 700;
  DB::Cash(700);
  auto ad = HeldRewarded();
  gm->DoubleRewardAdBtn();
  ASSERT_EQ(ad->shows, 1);
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id paidOn;
  FakeAdNetwork::OnNetworkThread([&] {
    ad->onReward(Reward{"coins", 1});
    // Recorded to prove that the callback ran off the main thread; without that the unchanged cash
    // below would say little.
    paidOn = std::this_thread::get_id();
  });
  EXPECT_NE(paidOn, main);
  EXPECT_EQ(DB::Cash(), 700);  // nothing touched the level from the network's thread
  EXPECT_EQ(Count("Rewarded ad granted a reward: 1"), 1);
  const int loads = net->LoadsOf(Kind::Rewarded);
  Frames(1);
  EXPECT_EQ(DB::Cash(), 1400);
  EXPECT_EQ(ui->totalText->GetText(), "1400");
  // Granting the reward also asks for the next rewarded ad.
  EXPECT_EQ(net->LoadsOf(Kind::Rewarded), loads + 1);
  // Further frames must not repeat the payout: one grant pays once.
  Frames(3);
  EXPECT_EQ(DB::Cash(), 1400);
}

TEST_F(Rewards, AnAdClosedEarlyOrFailedPaysNothingAndStaysHeld) {
  Load(AdsObject() + "," + LevelObjects());
  ui->tarAchieved = 300;
  DB::Cash(300);
  auto ad = HeldRewarded();
  gm->DoubleRewardAdBtn();
  FakeAdNetwork::OnNetworkThread([&] {
    // Neither event grants a reward or makes the manager drop the ad. The fake's canShow stays
    // true, which is why the second press below reaches the network.
    ad->events.closed();
    ad->events.failed(AdError{AdError::Kind::AlreadyShown, 3, "The ad has already been shown."});
  });
  Frames(2);
  EXPECT_EQ(DB::Cash(), 300);
  EXPECT_EQ(Ads::ins->rewarded(), ad);
  gm->DoubleRewardAdBtn();
  EXPECT_EQ(ad->shows, 2);  // the same ad goes to the network again
}

TEST_F(Rewards, EachKindReachesItsOutcome) {
  struct Case {
    RewardType kind;
    int cash;          // stored cash after the payout (from 100 with 100 collected)
    bool goldTaken;    // the golden item was collected
  } cases[] = {
      {RewardType::x2_reward, 200, false},
      {RewardType::goldenItem, 100, true},
      {RewardType::freeCoins, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    SetUp();
    Load(AdsObject() + "," + LevelObjects() +
         R"(, {"name": "Gold", "components": [{"type": "CashItem", "isGoldenItem": true, "minValue": 5, "maxValue": 6}]})");
    ui->tarAchieved = 100;
    DB::Cash(100);
    auto* gold = rt->Find("Gold")->GetComponent<CashItem>();
    // Run for every kind, so the x2_reward and freeCoins rows also prove that a registered golden
    // item is left alone.
    gold->Interact();  // opens the offer and registers itself
    ASSERT_EQ(gm->currentCashItem.get(), gold);
    auto ad = HeldRewarded();
    Ads::ins->ShowRVideo(c.kind);
    FakeAdNetwork::OnNetworkThread([&] { ad->onReward(Reward{"coins", 1}); });
    Frames(1);
    EXPECT_EQ(DB::Cash(), c.cash);
    // Collecting shows in two flags together: isGoldenItem is cleared and moveNow is set. The
    // item's own value is not in the cash after this one frame, so the golden row still expects
    // 100.
    EXPECT_EQ(!gold->isGoldenItem, c.goldTaken);
    EXPECT_EQ(gold->moveNow, c.goldTaken);
    TearDown();
  }
}

TEST_F(Rewards, ARewardAfterTheLevelIsGoneChangesNothing) {
  Load(AdsObject() + "," + LevelObjects());
  ui->tarAchieved = 500;
  DB::Cash(500);
  auto ad = HeldRewarded();
  gm->DoubleRewardAdBtn();
  // The player leaves: the level scene goes, the ad manager stays.
  std::string error;
  ASSERT_TRUE(rt->LoadSceneText("Menu", R"({"objects": [{"name": "Menu"}]})", &error)) << error;
  ASSERT_TRUE(Ads::ins);
  // The callback outlives the level, as the test still holds the ad, so the payout has to cope
  // with a level that is gone.
  FakeAdNetwork::OnNetworkThread([&] { ad->onReward(Reward{"coins", 1}); });
  Frames(2);
  EXPECT_EQ(DB::Cash(), 500);
}

TEST_F(Rewards, ARequestThatFindsNoAdStillSetsTheKindOfTheNextPayout) {
  Load(AdsObject() + "," + LevelObjects());
  ui->tarAchieved = 40;
  DB::Cash(40);
  Ads::ins->ShowRVideo(RewardType::goldenItem);  // nothing held
  EXPECT_EQ(UserReward::rewardType, RewardType::goldenItem);
  auto ad = HeldRewarded();
  Ads::ins->ShowRVideo(RewardType::x2_reward);
  FakeAdNetwork::OnNetworkThread([&] { ad->onReward(Reward{"coins", 1}); });
  Frames(1);
  // 40 + 40: the second request replaced goldenItem with x2_reward, so the latest request decides
  // the payout.
  EXPECT_EQ(DB::Cash(), 80);
}

TEST_F(Rewards, TheRewardedInterstitialsRewardPaysNothing) {
  Load(AdsObject() + "," + LevelObjects());
  ui->tarAchieved = 60;
  DB::Cash(60);
  Ads::ins->LoadRI();
  auto ad = net->Fill(Kind::RewardedInterstitial);
  Frames(1);
  Ads::ins->ShowRInter(RewardType::x2_reward);
  const int loads = net->LoadsOf(Kind::RewardedInterstitial);
  FakeAdNetwork::OnNetworkThread([&] { ad->onReward(Reward{"coins", 2.5}); });
  Frames(1);
  // Through the ordinary rewarded ad x2_reward would have made this 120. Here the reward is only
  // logged, fraction included, and a new ad is asked for.
  EXPECT_EQ(DB::Cash(), 60);
  EXPECT_EQ(Count("Rewarded interstitial granded a reward: 2.5"), 1);
  EXPECT_EQ(net->LoadsOf(Kind::RewardedInterstitial), loads + 1);
}

TEST_F(Rewards, PauseShowsTheMRecAndAsksForAnInterstitialResumeHidesIt) {
  Load(AdsObject() + "," + LevelObjects());
  // Banners are listed in order of creation, and the second one is the MRec.
  auto mrec = net->banners[1];
  Ads::ins->LoadInterstitial();
  auto inter = net->Fill(Kind::Interstitial);
  Frames(1);
  gm->PauseGame(true);
  EXPECT_EQ(mrec->shows, 1);
  EXPECT_EQ(inter->shows, 1);
  // The count starts at 1, so one interstitial shown makes it 2.
  EXPECT_EQ(ui->interstitialCount, 2);
  gm->PauseGame(false);
  EXPECT_EQ(mrec->hides, 1);
  EXPECT_EQ(inter->shows, 1);
}

TEST_F(Rewards, TwoDelayedInterstitialsOneSecondApartAskOnceAfterTheSecond) {
  Load(AdsObject() + "," + LevelObjects());
  Ads::ins->LoadInterstitial();
  auto inter = net->Fill(Kind::Interstitial);
  Frames(1);
  platform::GameObject* panel = rt->Find("HUD/AdDelayPanel");
  delay->ShowInter_WithDelay();
  EXPECT_TRUE(panel->activeSelf());
  Frames(60);
  delay->ShowInter_WithDelay();
  Frames(60);  // 2 s after the first call
  // The second call restarted the wait: measured from the first, 1.5 s would have ended at frame
  // 90, and this is frame 120.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(inter->shows, 0);
  Frames(32);  // 1.5 s after the second
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(inter->shows, 1);
  // Two more seconds prove that the first call left no second request pending.
  Frames(120);
  EXPECT_EQ(inter->shows, 1);
}

TEST_F(Rewards, TheCashThresholdAsksForADelayedInterstitialUntilOneIsShown) {
  Load(AdsObject() + "," + LevelObjects());
  // Far above the sums used here, so the target itself is not reached during the test.
  ui->targetCash = 10000;
  ui->UpdateTargetCash(1400);
  EXPECT_FALSE(delay->waiting());
  ui->UpdateTargetCash(100);  // 1500: due
  EXPECT_TRUE(delay->waiting());
  Frames(100);
  EXPECT_EQ(ui->interstitialCount, 1);  // none was held: only a load started
  Ads::ins->LoadInterstitial();
  auto inter = net->Fill(Kind::Interstitial);
  Frames(1);
  // The count is still 1, so 1510 is due as well and the request is repeated, this time with an ad
  // held.
  ui->UpdateTargetCash(10);
  Frames(100);
  EXPECT_EQ(inter->shows, 1);
  EXPECT_EQ(ui->interstitialCount, 2);
  ui->UpdateTargetCash(10);  // 1520 < 3000: not due any more
  EXPECT_FALSE(delay->waiting());
}

TEST_F(Rewards, WithoutADelayComponentTheHudSkipsTheInterstitial) {
  Load(AdsObject() + R"(, {"name": "HUD", "components": [{"type": "UIManager"}]})");
  UIManager* hud = UIManager::ins.get();
  hud->targetCash = 10000;
  hud->UpdateTargetCash(2000);  // due, but there is nobody to ask
  // 200 frames are over 3 s, well past the 1.5 s delay, so a request made anyway would have had
  // time to run.
  Frames(200);
  EXPECT_EQ(hud->interstitialCount, 1);
}

}  // namespace
}  // namespace lf::test
