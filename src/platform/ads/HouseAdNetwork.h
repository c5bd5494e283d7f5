#pragma once
// The house ad network: a real ad network that serves the game's own
// promotions. Requests are answered after the configured latency on the
// network's clock (the runtime's real frame time, so a headless run is the
// same run every time), filled or failed as its settings say; the answers,
// the ad events and the rewards are delivered on the network's own thread.
// Ads are drawn by HouseAdOverlay.
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/CallbackThread.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ads/HouseAdSettings.h"
#include "platform/ads/HouseCreatives.h"

namespace lf::platform {
class Runtime;
}

namespace lf::platform::ads {

class HouseBannerView;
class HouseFullScreenAd;

class HouseAdNetwork : public AdService {
 public:
  HouseAdNetwork(Runtime& rt, HouseAdSettings settings, HouseCreatives creatives);
  ~HouseAdNetwork() override;

  // ---- AdService -------------------------------------------------------------
  void SetAppPauseOnBackground(bool pause) override;
  void SetRequestConfiguration(const RequestConfiguration& config) override;
  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  void RunOnMainThread(std::function<void()> step) override;
  bool Moving() const override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) override;
  void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done) override;
  void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) override;
  void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback done) override;
  int SubscribeAppState(std::function<void(AppState)> listener) override;
  void UnsubscribeAppState(int id) override;
  void OpenAdInspector(std::function<void(std::optional<AdError>)> done) override;

  // ---- Subsystem ---------------------------------------------------------------
  void BeginFrame(Runtime& rt) override;

  // ---- for the ad objects and tests ---------------------------------------------
  // Runs `callback` on the network's thread `delay` seconds from now (at
  // the start of a frame); `onMain` first, on the main thread.
  void Deliver(double delay, std::function<void()> callback, std::function<void()> onMain = {});
  // An answer to a request: filled, or the failure drawn for it.
  std::optional<AdError> DrawAnswer(const std::string& unitId);
  double DrawLatency();
  bool DrawShowFailure();
  const HouseCreative& NextCreative();
  HouseAdOverlay& overlay() { return overlay_; }
  const HouseAdSettings& settings() const { return settings_; }
  bool pauseWhileShowing() const { return pauseWhileShowing_; }
  Runtime& runtime() { return rt_; }
  std::thread::id callbackThread() const { return thread_.id(); }
  // Requests so far (for the inspector and tests).
  int requests() const { return requests_; }
  // The full-screen ad on screen, if any.
  std::shared_ptr<HouseFullScreenAd> showing() const { return showing_.lock(); }
  void SetShowing(const std::shared_ptr<HouseFullScreenAd>& ad) { showing_ = ad; }
  // Runs on the main thread now, or posts it there.
  void OnMain(std::function<void()> step);

 private:
  struct Pending {
    double due;
    long order;
    std::function<void()> callback;
    std::function<void()> onMain;
  };
  void LoadFullScreen(int kind, const std::string& unitId, const AdRequest& request, LoadCallback done);

  Runtime& rt_;
  HouseAdSettings settings_;
  HouseCreatives creatives_;
  HouseAdOverlay overlay_;
  CallbackThread thread_;

  mutable std::mutex mutex_;
  std::vector<Pending> pending_;
  long order_ = 0;
  std::mt19937 rng_;
  size_t nextCreative_ = 0;
  std::atomic<double> now_{0};
  std::atomic<int> requests_{0};
  bool pauseWhileShowing_ = false;
  RequestConfiguration config_;
  std::vector<std::pair<int, std::function<void(AppState)>>> appListeners_;
  int nextListener_ = 1;
  int lifecycleSubscription_ = 0;
  int bannersMade_ = 0;
  std::weak_ptr<HouseFullScreenAd> showing_;
};

}  // namespace lf::platform::ads
