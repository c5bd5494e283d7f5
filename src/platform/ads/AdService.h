#pragma once
// What the game asks of an ad network. The game calls these on the main
// thread; the network delivers load results, events and rewards on a
// thread of its own, as real networks do: whatever a callback does to the
// scene must go through RunOnMainThread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Subsystem.h"

namespace lf::platform::ads {

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdValue&)> paid;
};

struct FullScreenEvents {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void(const AdError&)> failed;
  std::function<void(const AdValue&)> paid;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void SetEvents(BannerEvents events) = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// An interstitial, a rewarded ad, a rewarded interstitial or an app-open ad.
class FullScreenAd {
 public:
  enum class Kind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
  virtual ~FullScreenAd() = default;
  virtual Kind kind() const = 0;
  virtual void SetEvents(FullScreenEvents events) = 0;
  virtual bool CanShowAd() const = 0;
  // Rewarded kinds call onReward when the ad has been watched to its end.
  virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
  virtual void Destroy() = 0;
};

using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdService : public Subsystem {
 public:
  // Pause the game while a full-screen ad covers it.
  virtual void SetAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
  // Runs the step on the main thread at the start of the next frame.
  virtual void RunOnMainThread(std::function<void()> step) = 0;
  // Whether the ads go on by themselves now: an answer on its way, a
  // full-screen ad counting down. The idle game keeps its frame rate then.
  virtual bool Moving() const { return false; }

  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
  virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
  virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
  virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                           LoadCallback done) = 0;

  // The app moved to the background or back; returns a subscription id.
  virtual int SubscribeAppState(std::function<void(AppState)> listener) = 0;
  virtual void UnsubscribeAppState(int id) = 0;

  virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> done) = 0;
};

}  // namespace lf::platform::ads
