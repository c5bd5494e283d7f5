#pragma once
// The ad manager: the one component through which the game talks to the
// ad network. It configures and starts the network, builds requests, owns
// every ad the game holds (two banners, an interstitial, a rewarded ad, a
// rewarded interstitial and an app-open ad) and offers the show and load
// operations the rest of the game calls through Ads::ins.
//
// The network answers on its own thread. Handlers that only log run there;
// everything that touches this component or the scene is handed to the
// network's main-thread runner first.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "levels/GameManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lf {

class Ads : public platform::Behaviour {
  LF_COMPONENT(Ads)
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using AdSize = platform::ads::AdSize;

  static inline platform::Ref<Ads> ins;

  bool testAds = false;
  std::string appID;
  std::string appOpenID;
  std::string bannerID_simple;
  std::string bannerID_MedRec;
  std::string interstitialID;
  std::string rewardedID_Video;
  std::string rewardedID_Inter;
  // A copy placed in a later scene for runs that start there: when an ad
  // manager from an earlier scene is live it removes its own object instead
  // of starting a second set of ads (and a second app-open show per load).
  bool standIn = false;
  const std::chrono::hours APPOPEN_TIMEOUT{4};
  std::optional<std::chrono::system_clock::time_point> appOpenExpireTime;
  std::shared_ptr<platform::ads::FullScreenAd> interstitialAd;

  // ---- banners -------------------------------------------------------------
  void ShowBanner(AdSize size);
  void HideBanner(AdSize size);
  void DestroyBanner(AdSize size);
  void LoadSimpleBanner();
  void LoadMRecBanner();
  void CheckIF_TestAds();
  void PrintStatus(const std::string& message);
  void OpenAdInspector();

  // ---- full-screen ads -----------------------------------------------------
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRV();
  void ShowRVideo(RewardType rewardType);
  void LoadRI();
  void ShowRInter(RewardType rewardType);
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void SubscribeState();
  void OnAppStateChanged(platform::ads::AppState state);

  // The local clock the app-open expiry is measured on (tests set their own).
  // What app-open ads age by; unset, the game's unscaled running time.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The ad network in use: the runtime's, unless a test hands one in.
  void SetService(platform::ads::AdService* service) { service_ = service; }

  // Read by tests and the state dump.
  const std::shared_ptr<platform::ads::BannerView>& simpleBanner() const { return bannerView_Simple; }
  const std::shared_ptr<platform::ads::BannerView>& mrecBanner() const { return bannerView_MidRec; }
  const std::shared_ptr<platform::ads::FullScreenAd>& rewarded() const { return rewardedAd; }
  const std::shared_ptr<platform::ads::FullScreenAd>& rewardedInter() const { return rewardedInterAd; }
  const std::shared_ptr<platform::ads::FullScreenAd>& appOpen() const { return appOpenAd; }
  bool printLogsOn() const { return printLogs; }

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<Ads>& m);

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The status log as the network's thread sees it.
  struct StatusLog;
  enum class Kind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
  static void HandleInitCompleteAction(const std::shared_ptr<StatusLog>& log, platform::ads::AdService* sdk,
                                       const platform::ads::InitializationStatus& status);
  static void ReactToAppState(const std::shared_ptr<StatusLog>& log, platform::ads::AdService* sdk,
                              platform::Ref<Ads> self, platform::ads::AppState state);
  platform::ads::AdRequest CreateAdRequest() const;
  void LoadAds_WithDelay();
  platform::Routine AdLoadInStart_DelayCor();
  void LoadAppOpen();
  void ShowAppOpenAd_withDelay(float delay);
  platform::Routine ShowAppOpenAd_withDelay_Cor(float wait);

  platform::ads::AdService* Service() const;
  void LoadBanner(bool simple);
  void LoadFullScreen(Kind kind);
  void OnLoaded(Kind kind, std::shared_ptr<platform::ads::FullScreenAd> ad, std::optional<platform::ads::AdError> error);
  platform::ads::FullScreenEvents EventsFor(Kind kind);
  std::shared_ptr<platform::ads::FullScreenAd>& Held(Kind kind);

  bool printLogs = true;
  std::shared_ptr<platform::ads::FullScreenAd> appOpenAd;
  std::shared_ptr<platform::ads::BannerView> bannerView_Simple;
  std::shared_ptr<platform::ads::BannerView> bannerView_MidRec;
  std::shared_ptr<platform::ads::FullScreenAd> rewardedAd;
  std::shared_ptr<platform::ads::FullScreenAd> rewardedInterAd;
  platform::RoutineSlot adLoad_Cor;
  platform::RoutineSlot appOpenDelay_Cor;

  std::shared_ptr<StatusLog> log_;
  std::chrono::system_clock::time_point Now() const;
  Clock clock_;
  platform::ads::AdService* service_ = nullptr;
  int appStateSubscription_ = 0;
};

}  // namespace lf
