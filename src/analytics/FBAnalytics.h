#pragma once
// The game's analytics: at start it checks that the analytics service can
// run (the check completes on a worker thread), switches collection on,
// sets two user properties and the session timeout; then it offers the
// game's named events. Kept across scene loads.
#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf {

class FBAnalytics : public platform::Behaviour {
  LF_COMPONENT(FBAnalytics)
 public:
  static inline platform::Ref<FBAnalytics> ins;

  void LevelUpEvent(int levelID);
  void LevelFailEvent(int levelID);
  void LevelEnterEvent(int levelID);
  void LevelStartEvent(int levelID);
  void WatchVideo_FreeCoins_Clicked_Event();
  void WatchVideo_FreeCoins_Rewarded_Event();
  void WatchVideo_2xCoins_Clicked_Event();
  void WatchVideo_2xCoins_Rewarded_Event();

  // The service in use: the runtime's, unless a test hands one in.
  void SetService(platform::analytics::AnalyticsService* service) { service_ = service; }
  static void Methods(platform::MethodTable<FBAnalytics>& m);

  // The one word that names the account provider in the user properties.
  static constexpr const char* kProvider = "Local";

 protected:
  void Start() override;

 private:
  // Runs on the check's worker thread: touches only the service and the logs.
  static void InitializeFirebase(platform::analytics::AnalyticsService& service);
  void Send(const std::string& name);
  platform::analytics::AnalyticsService* Service() const;

  platform::analytics::AnalyticsService* service_ = nullptr;
};

}  // namespace lf
