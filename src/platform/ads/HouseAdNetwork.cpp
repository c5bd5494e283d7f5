/*
 * Answers ad requests from the game's own creatives, with seeded random draws standing for fill,
 * latency and failure. A load draws its outcome at once and hands it to Deliver, which queues it
 * with a due time. BeginFrame moves the clock on, ticks the full-screen countdown, takes what has
 * fallen due, runs the main-thread halves and then passes the callbacks to the callback thread and
 * waits for them. The queue, the random generator and the listener list are shared between the
 * threads under mutex_, which is not recursive, so it is released before Deliver or a callback
 * runs.
 */
#include "platform/ads/HouseAdNetwork.h"

#include <algorithm>

#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAdUnits.h"
#include "platform/app/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform::ads {

// The seed is read from settings_, not from the parameter, which has been moved from by then; this
// needs settings_ to be declared before rng_.
HouseAdNetwork::HouseAdNetwork(Runtime& rt, HouseAdSettings settings, HouseCreatives creatives)
    : rt_(rt), settings_(std::move(settings)), creatives_(std::move(creatives)), overlay_(rt), rng_(settings_.seed) {
  if (auto* life = rt_.Get<AppLifecycle>())
    lifecycleSubscription_ = life->Subscribe([this](AppState state) {
      std::vector<std::function<void(AppState)>> listeners;
      {
        // The listeners are copied first because Deliver locks the same mutex.
        std::lock_guard lock(mutex_);
        for (auto& [id, l] : appListeners_) listeners.push_back(l);
      }
      for (auto& l : listeners) Deliver(0, [l, state] { l(state); });
    });
}

HouseAdNetwork::~HouseAdNetwork() {
  // The subscribed lambda holds this, so it must not outlive the network. An id of 0 means there
  // was no lifecycle to subscribe to.
  if (auto* life = rt_.Get<AppLifecycle>(); life && lifecycleSubscription_) life->Unsubscribe(lifecycleSubscription_);
}

// ---- clock and deliveries -----------------------------------------------------------

void HouseAdNetwork::Deliver(double delay, std::function<void()> callback, std::function<void()> onMain) {
  // The due time counts from the clock of the latest frame, and a negative delay counts as 0. With
  // the clock at 10.0 and a delay of 0.5, the entry goes out in the first frame whose real time is
  // 10.5 or later.
  std::lock_guard lock(mutex_);
  pending_.push_back(Pending{now_.load() + std::max(0.0, delay), order_++, std::move(callback), std::move(onMain)});
}

void HouseAdNetwork::BeginFrame(Runtime& rt) {
  now_ = rt.time().realTime;
  // Ticked before the queue is read, so a reward queued here with delay 0 is already due and goes
  // out in this same frame.
  if (auto ad = showing(); ad && overlay_.Tick(rt.time().realDeltaTime)) ad->CountdownFinished();

  std::vector<Pending> due;
  {
    std::lock_guard lock(mutex_);
    const double now = now_.load();
    // Entries still to come move to the front and the due ones to the back. At time 5, dues of 4,
    // 6 and 5 become 6 | 4, 5, and the tail is cut off.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
  }
  // Entries due at the same moment keep the order in which they were queued, so an ad's opened
  // event comes before its reward.
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  std::vector<std::function<void()>> callbacks;
  // The main-thread halves of the whole batch run before the first callback, so a banner has its
  // face by the time its loaded event fires.
  for (auto& p : due) {
    if (p.onMain) p.onMain();
    if (p.callback) callbacks.push_back(std::move(p.callback));
  }
  // The lock is free by now, so a callback may call Deliver; what it queues waits for the next
  // frame, as this batch has already been taken.
  thread_.RunAndWait(std::move(callbacks));
}

void HouseAdNetwork::OnMain(std::function<void()> step) {
  if (rt_.mainThread().OnMainThread()) step();
  else rt_.Post(std::move(step));
}

// Posts even when called on the main thread, unlike OnMain, which runs the step at once there.
void HouseAdNetwork::RunOnMainThread(std::function<void()> step) { rt_.Post(std::move(step)); }

bool HouseAdNetwork::Moving() const {
  if (overlay_.fullScreenOpen() && overlay_.secondsLeft() > 0) return true;  // its countdown runs
  std::lock_guard lock(mutex_);
  return !pending_.empty();
}

// ---- draws ------------------------------------------------------------------------------

std::optional<AdError> HouseAdNetwork::DrawAnswer(const std::string& unitId) {
  // Counted before the id is checked, so invalid requests are in the total too.
  ++requests_;
  std::string why;
  if (!HouseAdUnits::Valid(unitId, &why)) return AdError{AdError::Kind::InvalidRequest, 1, "Invalid request: " + why};
  // Test units are filled without a random draw, so they leave the sequence for the other units as
  // it was.
  if (HouseAdUnits::IsTest(unitId)) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::uniform_real_distribution<double> share(0, 1);
  // With a fill rate of 0.8, a draw of 0.35 is filled and one of 0.93 goes on to draw a failure.
  if (share(rng_) < settings_.fillRate) return std::nullopt;
  // Each entry is equally likely, so a kind listed twice comes up twice as often. The list must
  // hold at least one kind, as the upper bound is its size less one.
  const auto kind = settings_.failures[std::uniform_int_distribution<size_t>(0, settings_.failures.size() - 1)(rng_)];
  switch (kind) {
    case AdError::Kind::NoFill: return AdError{kind, 3, "No fill: no house ad to serve right now."};
    case AdError::Kind::Network: return AdError{kind, 2, "Network error: the house ad server did not answer."};
    case AdError::Kind::Timeout: return AdError{kind, 2, "Timeout: the house ad server answered too late."};
    case AdError::Kind::InvalidRequest: return AdError{kind, 1, "Invalid request."};
    default: return AdError{AdError::Kind::Internal, 0, "Internal error of the house ad server."};
  }
}

double HouseAdNetwork::DrawLatency() {
  std::lock_guard lock(mutex_);
  return std::uniform_real_distribution<double>(settings_.latencyMin, settings_.latencyMax)(rng_);
}

bool HouseAdNetwork::DrawShowFailure() {
  // A rate of zero uses up no random number, which keeps the later fill and latency draws the
  // same.
  if (settings_.showFailureRate <= 0) return false;
  std::lock_guard lock(mutex_);
  return std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.showFailureRate;
}

const HouseCreative& HouseAdNetwork::NextCreative() {
  std::lock_guard lock(mutex_);
  return creatives_.Pick(nextCreative_++);
}

// ---- set-up -------------------------------------------------------------------------------

void HouseAdNetwork::SetAppPauseOnBackground(bool pause) { pauseWhileShowing_ = pause; }

void HouseAdNetwork::SetRequestConfiguration(const RequestConfiguration& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

void HouseAdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
  InitializationStatus status;
  status.adapters["house"] = true;
  Deliver(DrawLatency(), [done, status] {
    if (done) done(status);
  });
}

// ---- ads ----------------------------------------------------------------------------------

std::shared_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  ++bannersMade_;
  return std::make_shared<HouseBannerView>(*this, unitId, size, position);
}

// The outcome is settled now and only told later. The callback gets either an ad with no error or
// an error with a null ad, after the drawn latency in both cases.
void HouseAdNetwork::LoadFullScreen(int kind, const std::string& unitId, const AdRequest&, LoadCallback done) {
  auto answer = DrawAnswer(unitId);
  std::shared_ptr<FullScreenAd> ad;
  if (!answer) ad = std::make_shared<HouseFullScreenAd>(*this, FullScreenAd::Kind(kind), unitId);
  Deliver(DrawLatency(), [done, ad, answer] {
    if (done) done(ad, answer);
  });
}

void HouseAdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadFullScreen(int(FullScreenAd::Kind::Interstitial), unitId, request, std::move(done));
}
void HouseAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadFullScreen(int(FullScreenAd::Kind::Rewarded), unitId, request, std::move(done));
}
void HouseAdNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadFullScreen(int(FullScreenAd::Kind::RewardedInterstitial), unitId, request, std::move(done));
}
void HouseAdNetwork::LoadAppOpen(const std::string& unitId, ScreenOrientation, const AdRequest& request,
                                 LoadCallback done) {
  LoadFullScreen(int(FullScreenAd::Kind::AppOpen), unitId, request, std::move(done));
}

int HouseAdNetwork::SubscribeAppState(std::function<void(AppState)> listener) {
  std::lock_guard lock(mutex_);
  // Ids start at 1, and the one stored here is the one returned; the counter moves on only
  // afterwards.
  appListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void HouseAdNetwork::UnsubscribeAppState(int id) {
  std::lock_guard lock(mutex_);
  // An unknown id removes nothing. A state change already queued holds its own copy of the
  // listener and still reaches it.
  std::erase_if(appListeners_, [id](const auto& l) { return l.first == id; });
}

void HouseAdNetwork::OpenAdInspector(std::function<void(std::optional<AdError>)> done) {
  RequestConfiguration config;
  {
    std::lock_guard lock(mutex_);
    config = config_;
  }
  // The house network's inspector is its report in the log.
  Log::Debug("house ads: fill {}, latency {}..{} s, {} requests so far, {} banners made, {} test devices",
             settings_.fillRate, settings_.latencyMin, settings_.latencyMax, requests_.load(), bannersMade_,
             config.testDeviceIds.size());
  Deliver(0, [done] {
    if (done) done(std::nullopt);
  });
}

}  // namespace lf::platform::ads
