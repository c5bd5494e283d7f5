/*
 * Implements the banner and the full-screen ad as small state machines over the network's queue
 * and overlay. Operations that touch the scene go through OnMain or the main-thread half of a
 * delivery, while events go out through Deliver on the callback thread. Each queued step holds a
 * shared pointer to its ad, so the ad lives until the step has run, and both classes must
 * therefore be owned by a shared_ptr. A banner appears once it is both loaded and shown; a
 * full-screen ad runs from Show through its countdown to CloseControl, and can be presented once.
 */
#include "platform/ads/HouseAdObjects.h"

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseAdUnits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform::ads {

namespace {
// What one impression earns, in micros of a US dollar.
constexpr int64_t kBannerMicros = 800;
constexpr int64_t kFullScreenMicros = 6500;
constexpr double kRewardAmount = 1;

// Events the game has not set are empty functions, and calling one would throw, so they are
// skipped.
template <class F, class... A>
void Fire(const F& f, const A&... args) {
  if (f) f(args...);
}
}  // namespace

// ---- banner ---------------------------------------------------------------------

HouseBannerView::HouseBannerView(HouseAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void HouseBannerView::SetEvents(BannerEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

// Returns a copy, so handlers run without the lock and may call SetEvents themselves.
BannerEvents HouseBannerView::Events() {
  std::lock_guard lock(mutex_);
  return events_;
}

void HouseBannerView::Load(const AdRequest&) {
  auto self = shared_from_this();
  const int load = ++loads_;
  // Drawn once and shared by both halves of the delivery, so the face and the event agree on the
  // outcome.
  auto answer = std::make_shared<std::optional<AdError>>(network_.DrawAnswer(unitId_));
  network_.Deliver(
      network_.DrawLatency(),
      [self, answer] {
        // The events are read at delivery, so handlers set after Load was called are still used.
        if (*answer) Fire(self->Events().loadFailed, **answer);
        else Fire(self->Events().loaded);
      },
      [self, answer, load] {
        // Only the latest load may change the face: after two quick calls loads_ is 2, and the
        // answer carrying 1 is passed over. A failed load leaves the earlier face as it is.
        if (self->destroyed_ || load != self->loads_ || *answer) return;
        // The scene object is made on the first fill and reused, so later loads only change its
        // face.
        if (!self->object_) {
          self->object_ = self->network_.overlay().AddBanner(
              "Banner" + std::to_string(self->size_.width) + "x" + std::to_string(self->size_.height),
              self->size_, self->position_, [self] {
                self->network_.Deliver(0, [self] { Fire(self->Events().clicked); });
              });
        }
        self->network_.overlay().FillBanner(self->object_.get(), self->network_.NextCreative(),
                                            HouseAdUnits::IsTest(self->unitId_));
        self->loaded_ = true;
        // The new face has not been on screen yet; Refresh sets this back at once if the banner is
        // visible.
        self->seen_ = false;
        self->Refresh();
      });
}

void HouseBannerView::Show() { SetShown(true); }

void HouseBannerView::Hide() { SetShown(false); }

void HouseBannerView::SetShown(bool shown) {
  auto self = shared_from_this();
  network_.OnMain([self, shown] {
    // Shown again after it was seen (the next screen's banner), it shows the
    // next promotion rather than the same one for the whole run.
    if (shown && !self->shown_ && self->seen_ && self->object_ && !self->destroyed_) {
      self->network_.overlay().FillBanner(self->object_.get(), self->network_.NextCreative(),
                                          HouseAdUnits::IsTest(self->unitId_));
      self->seen_ = false;
    }
    self->shown_ = shown;
    self->Refresh();
  });
}

void HouseBannerView::Destroy() {
  auto self = shared_from_this();
  network_.OnMain([self] {
    // Set before the object goes, so an answer still on its way finds the flag and does not build
    // the banner again.
    self->destroyed_ = true;
    if (self->object_) self->network_.runtime().Destroy(self->object_.get());
    self->object_.reset();
  });
}

void HouseBannerView::Refresh() {
  // Show may come before the load is answered; the wish is kept in shown_, and the banner appears
  // when the fill calls Refresh.
  const bool visible = shown_ && loaded_ && !destroyed_;
  if (object_) object_->SetActive(visible);
  if (visible) seen_ = true;
  // The impression and its payment go out once in the life of the view, however often it is
  // hidden, shown or loaded again.
  if (visible && !impressed_) {
    impressed_ = true;
    auto self = shared_from_this();
    network_.Deliver(0, [self] {
      BannerEvents e = self->Events();
      Fire(e.impression);
      Fire(e.paid, AdValue{"USD", kBannerMicros});
    });
  }
}

// ---- full screen -------------------------------------------------------------------

HouseFullScreenAd::HouseFullScreenAd(HouseAdNetwork& network, Kind kind, std::string unitId)
    : network_(network), kind_(kind), unitId_(std::move(unitId)) {}

void HouseFullScreenAd::SetEvents(FullScreenEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

FullScreenEvents HouseFullScreenAd::Events() {
  std::lock_guard lock(mutex_);
  return events_;
}

bool HouseFullScreenAd::CanShowAd() const { return !shown_ && !destroyed_; }

// A refused Show is reported through the failed event, not to the caller, and goes out with the
// next batch of deliveries.
void HouseFullScreenAd::Fail(AdError::Kind kind, const std::string& message) {
  auto self = shared_from_this();
  AdError error{kind, 3, message};
  network_.Deliver(0, [self, error] { Fire(self->Events().failed, error); });
}

void HouseFullScreenAd::Show(std::function<void(const Reward&)> onReward) {
  auto self = shared_from_this();
  network_.OnMain([self, onReward = std::move(onReward)]() mutable {
    HouseAdNetwork& net = self->network_;
    // The refusals come before any state changes, so a refused call leaves the ad as it was. The
    // random failure is drawn last, so the other refusals use up no random number, and after it
    // the ad can still be shown.
    if (self->destroyed_) return self->Fail(AdError::Kind::NotReady, "The ad has been destroyed.");
    if (self->shown_) return self->Fail(AdError::Kind::AlreadyShown, "The ad has already been shown.");
    if (net.showing()) return self->Fail(AdError::Kind::NotReady, "Another ad is on screen.");
    if (net.DrawShowFailure()) return self->Fail(AdError::Kind::Internal, "The ad could not be presented.");
    self->shown_ = true;
    self->open_ = true;
    self->onReward_ = std::move(onReward);
    // From here until CloseControl another ad's Show is refused, and BeginFrame sends the end of
    // the countdown to this ad.
    net.SetShowing(self);

    using Style = HouseAdOverlay::Style;
    Style style = Style::Interstitial;
    float seconds = net.settings().interstitialSeconds;
    if (self->kind_ == Kind::Rewarded || self->kind_ == Kind::RewardedInterstitial) {
      style = Style::Rewarded;
      seconds = net.settings().rewardedSeconds;
    } else if (self->kind_ == Kind::AppOpen) {
      style = Style::AppOpen;
      seconds = net.settings().appOpenSeconds;
    }
    net.overlay().OpenFullScreen(
        net.NextCreative(), style, seconds, HouseAdUnits::IsTest(self->unitId_), [self] { self->CloseControl(); },
        [self] { self->ActionControl(); });
    if (net.pauseWhileShowing()) {
      Time& time = net.runtime().time();
      // The earlier value is kept so that closing restores it: a game that was already paused
      // stays paused after the ad.
      self->wasPaused_ = time.appPaused;
      time.appPaused = true;
    }
    net.Deliver(0, [self] {
      FullScreenEvents e = self->Events();
      Fire(e.opened);
      Fire(e.impression);
      Fire(e.paid, AdValue{"USD", kFullScreenMicros});
    });
    // Without a countdown the reward is due at once. It is queued after the opened event, so the
    // game hears of the opening first.
    if (seconds <= 0) self->CountdownFinished();
  });
}

void HouseFullScreenAd::CountdownFinished() {
  // Interstitials and app-open ads also count down but pay nothing.
  if (kind_ != Kind::Rewarded && kind_ != Kind::RewardedInterstitial) return;
  if (rewarded_.exchange(true)) return;  // one reward per showing, however the clock runs
  // Taken now: a close after this moment no longer forfeits it.
  std::function<void(const Reward&)> pay;
  {
    std::lock_guard lock(mutex_);
    // Moving the callback out leaves CloseControl nothing to forfeit, and the reward is then
    // queued without the lock held.
    pay = std::move(onReward_);
    onReward_ = {};
  }
  if (pay) network_.Deliver(0, [pay] { pay(Reward{"coins", kRewardAmount}); });
}

void HouseFullScreenAd::CloseControl() {
  // Only the first close goes through, so the close button and Destroy can both ask without a
  // second closed event or a second restore of the pause.
  if (!open_.exchange(false)) return;
  HouseAdNetwork& net = network_;
  net.overlay().CloseFullScreen();
  // Frees the screen, so the next ad's Show is no longer refused.
  net.SetShowing(nullptr);
  if (net.pauseWhileShowing()) net.runtime().time().appPaused = wasPaused_;
  {
    // Closed before the end: the reward is forfeit.
    std::lock_guard lock(mutex_);
    onReward_ = {};
  }
  auto self = shared_from_this();
  net.Deliver(0, [self] { Fire(self->Events().closed); });
}

// Only reports the click; the ad stays open until it is closed.
void HouseFullScreenAd::ActionControl() {
  auto self = shared_from_this();
  network_.Deliver(0, [self] { Fire(self->Events().clicked); });
}

void HouseFullScreenAd::Destroy() {
  // Set at once on the calling thread, so CanShowAd answers false even while the closing is still
  // posted.
  destroyed_ = true;
  if (open_) {
    auto self = shared_from_this();
    // An ad on screen takes the usual closing path, so the pause is restored, an unearned reward
    // is dropped and closed is still sent.
    network_.OnMain([self] { self->CloseControl(); });
  }
}

}  // namespace lf::platform::ads
