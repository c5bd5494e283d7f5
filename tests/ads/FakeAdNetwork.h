/*
 * Implements the platform's AdService with no network behind it. Requests made by the game go into
 * public lists and counters, and their callbacks are kept rather than run. A test then runs a kept
 * callback through OnNetworkThread, for loads by way of Fill or Fail, and whatever the game passes
 * to RunOnMainThread is posted to the Runtime. Nothing is answered on its own, so a load stays
 * pending until the test acts.
 */
#pragma once
// An ad network for tests: records what the game asks of it and lets the
// test answer loads, fire events and grant rewards from a thread of its
// own, as a real network does.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Runtime.h"

namespace lf::test {

using namespace platform::ads;

// Counts calls instead of keeping a visible state: two Show calls give shows == 2. Tests compare
// the counts before and after a step.
struct FakeBanner : BannerView {
  std::string unitId;
  AdSize size;
  AdPosition position;
  BannerEvents events;
  int loads = 0, shows = 0, hides = 0, destroys = 0;
  void SetEvents(BannerEvents e) override { events = std::move(e); }
  void Load(const AdRequest&) override { ++loads; }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  void Destroy() override { ++destroys; }
};

struct FakeFullScreen : FullScreenAd {
  Kind adKind = Kind::Interstitial;
  // Show leaves this alone, so the same ad can be shown again until a test sets it to false.
  bool canShow = true;
  int shows = 0, destroys = 0;
  FullScreenEvents events;
  std::function<void(const Reward&)> onReward;
  Kind kind() const override { return adKind; }
  void SetEvents(FullScreenEvents e) override { events = std::move(e); }
  bool CanShowAd() const override { return canShow; }
  // Only stores the reward callback. It is empty before the first Show, and no reward is granted
  // unless the test calls it.
  void Show(std::function<void(const Reward&)> r) override {
    ++shows;
    onReward = std::move(r);
  }
  void Destroy() override { ++destroys; }
};

struct LoadRequest {
  FullScreenAd::Kind kind;
  std::string unitId;
  AdRequest request;
  LoadCallback done;
};

class FakeAdNetwork : public AdService {
 public:
  explicit FakeAdNetwork(platform::Runtime& rt) : rt_(rt) {}

  void SetAppPauseOnBackground(bool p) override { pauseOnBackground = p; }
  void SetRequestConfiguration(const RequestConfiguration& c) override { config = c; }
  void Initialize(std::function<void(const InitializationStatus&)> done) override {
    ++initializations;
    // Initialization stays unfinished until someone calls initDone.
    initDone = std::move(done);
  }
  void RunOnMainThread(std::function<void()> step) override {
    ++posted;
    rt_.Post(std::move(step));
  }
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override {
    auto b = std::make_shared<FakeBanner>();
    b->unitId = unitId;
    b->size = size;
    b->position = position;
    // A shared copy stays here in order of creation, so tests can find a banner by index and read
    // its counts after the game has let it go.
    banners.push_back(b);
    return b;
  }
  void LoadInterstitial(const std::string& id, const AdRequest& r, LoadCallback d) override {
    loads.push_back({FullScreenAd::Kind::Interstitial, id, r, std::move(d)});
  }
  void LoadRewarded(const std::string& id, const AdRequest& r, LoadCallback d) override {
    loads.push_back({FullScreenAd::Kind::Rewarded, id, r, std::move(d)});
  }
  void LoadRewardedInterstitial(const std::string& id, const AdRequest& r, LoadCallback d) override {
    loads.push_back({FullScreenAd::Kind::RewardedInterstitial, id, r, std::move(d)});
  }
  void LoadAppOpen(const std::string& id, ScreenOrientation, const AdRequest& r, LoadCallback d) override {
    loads.push_back({FullScreenAd::Kind::AppOpen, id, r, std::move(d)});
  }
  int SubscribeAppState(std::function<void(AppState)> l) override {
    appListeners.push_back(std::move(l));
    // Ids start at 1 while the list starts at 0: the first subscriber gets 1 and is
    // appListeners[0].
    return int(appListeners.size());
  }
  void UnsubscribeAppState(int) override {}
  void OpenAdInspector(std::function<void(std::optional<AdError>)> done) override { inspectorDone = std::move(done); }

  // ---- for tests -----------------------------------------------------------
  // Runs `f` on a thread of the network's own and waits for it.
  static void OnNetworkThread(const std::function<void()>& f) {
    // The join below makes the call synchronous, so f may capture locals by reference and the test
    // can read the results right after it.
    std::thread t(f);
    t.join();
  }
  // Counts requests, answered or not, since loads is never shortened here. A rise between two
  // readings means that the game asked again.
  int LoadsOf(FullScreenAd::Kind kind) const {
    int n = 0;
    for (const auto& l : loads) n += l.kind == kind;
    return n;
  }
  // Answers the latest load of `kind` with a fresh ad, from the network's thread.
  std::shared_ptr<FakeFullScreen> Fill(FullScreenAd::Kind kind) {
    auto ad = std::make_shared<FakeFullScreen>();
    ad->adKind = kind;
    // Searches back from the newest request. Answered requests stay in the list, so a second Fill
    // with no new load answers the same one again.
    for (auto it = loads.rbegin(); it != loads.rend(); ++it)
      if (it->kind == kind) {
        // A copy, because the callback may start another load, and that push_back could move the
        // stored callback while it is running.
        LoadCallback done = it->done;
        OnNetworkThread([&] { done(ad, std::nullopt); });
        return ad;
      }
    // No load of this kind has been asked for.
    return nullptr;
  }
  void Fail(FullScreenAd::Kind kind, const std::string& message) {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it)
      if (it->kind == kind) {
        LoadCallback done = it->done;
        OnNetworkThread([&] { done(nullptr, AdError{AdError::Kind::NoFill, 3, message}); });
        return;
      }
  }

  bool pauseOnBackground = false;
  RequestConfiguration config;
  int initializations = 0;
  int posted = 0;
  std::function<void(const InitializationStatus&)> initDone;
  std::function<void(std::optional<AdError>)> inspectorDone;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<LoadRequest> loads;
  std::vector<std::function<void(AppState)>> appListeners;

 private:
  // Not owned: the runtime must outlive each use of RunOnMainThread.
  platform::Runtime& rt_;
};

}  // namespace lf::test
