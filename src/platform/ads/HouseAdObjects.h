#pragma once
// The ads the house network hands out: a banner view and the full-screen
// kinds. Their operations are called on the main thread; their events go
// out on the network's thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class GameObject;
}

namespace lf::platform::ads {

class HouseAdNetwork;

class HouseBannerView : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
 public:
  HouseBannerView(HouseAdNetwork& network, std::string unitId, AdSize size, AdPosition position);
  void SetEvents(BannerEvents events) override;
  void Load(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;

  bool loaded() const { return loaded_; }
  bool shown() const { return shown_; }
  GameObject* object() const { return object_.get(); }

 private:
  // On the main thread: whether the game wants the banner on screen.
  void SetShown(bool shown);
  void Refresh();
  BannerEvents Events();

  HouseAdNetwork& network_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::mutex mutex_;
  BannerEvents events_;
  Ref<GameObject> object_;
  bool loaded_ = false, shown_ = false, destroyed_ = false, impressed_ = false;
  bool seen_ = false;  // its face has been on screen
  int loads_ = 0;
};

class HouseFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreenAd> {
 public:
  HouseFullScreenAd(HouseAdNetwork& network, Kind kind, std::string unitId);
  Kind kind() const override { return kind_; }
  void SetEvents(FullScreenEvents events) override;
  bool CanShowAd() const override;
  void Show(std::function<void(const Reward&)> onReward = {}) override;
  void Destroy() override;

  // Called by the network while it is on screen.
  void CountdownFinished();
  void CloseControl();
  void ActionControl();
  bool rewardEarned() const { return rewarded_; }
  bool shownOnce() const { return shown_; }

 private:
  FullScreenEvents Events();
  void Fail(AdError::Kind kind, const std::string& message);

  HouseAdNetwork& network_;
  Kind kind_;
  std::string unitId_;
  mutable std::mutex mutex_;
  FullScreenEvents events_;
  std::function<void(const Reward&)> onReward_;
  std::atomic<bool> shown_{false}, destroyed_{false}, rewarded_{false}, open_{false};
  bool wasPaused_ = false;
};

}  // namespace lf::platform::ads
