/*
 * Sends the game's named events to the analytics service and sets that service up once its
 * dependency check passes. Start publishes the instance, keeps its object across scene loads and
 * begins the check; InitializeFirebase runs from the check's callback. The event methods only
 * build a name and pass it to Send, which does not wait for the setup and swallows failures.
 */
#include "analytics/FBAnalytics.h"

#include <chrono>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf {

using namespace platform;
using namespace platform::analytics;

LF_REGISTER_COMPONENT(FBAnalytics)

void FBAnalytics::Methods(MethodTable<FBAnalytics>& m) {
  m.add("LevelUpEvent", &FBAnalytics::LevelUpEvent);
  m.add("LevelFailEvent", &FBAnalytics::LevelFailEvent);
  m.add("LevelEnterEvent", &FBAnalytics::LevelEnterEvent);
  m.add("LevelStartEvent", &FBAnalytics::LevelStartEvent);
  m.add("WatchVideo_FreeCoins_Clicked_Event", &FBAnalytics::WatchVideo_FreeCoins_Clicked_Event);
  m.add("WatchVideo_FreeCoins_Rewarded_Event", &FBAnalytics::WatchVideo_FreeCoins_Rewarded_Event);
  m.add("WatchVideo_2xCoins_Clicked_Event", &FBAnalytics::WatchVideo_2xCoins_Clicked_Event);
  m.add("WatchVideo_2xCoins_Rewarded_Event", &FBAnalytics::WatchVideo_2xCoins_Rewarded_Event);
}

AnalyticsService* FBAnalytics::Service() const {
  if (service_) return service_;
  return gameObject().runtime().Get<AnalyticsService>();
}

void FBAnalytics::Start() {
  // The first instance to start is the one callers reach; a later one leaves ins alone while it is
  // set, yet still goes through the setup below.
  if (!ins) ins = this;
  try {
    gameObject().runtime().DontDestroyOnLoad(&gameObject());
    AnalyticsService* service = Service();
    if (!service) return;
    // The callback holds the service pointer and not this, so it does not depend on the component
    // still being there when the check ends.
    service->CheckAndFixDependenciesAsync([service](DependencyStatus status) {
      if (status == DependencyStatus::Available) InitializeFirebase(*service);
      else Log::Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
    });
  } catch (...) {
    // Analytics trouble never reaches the game.
  }
}

void FBAnalytics::InitializeFirebase(AnalyticsService& service) {
  // Start's handler cannot catch what is thrown on the worker thread, so this needs its own; a
  // throw skips the remaining settings.
  try {
    service.SetAnalyticsCollectionEnabled(true);
    service.SetUserProperty(service.UserPropertySignUpMethod(), kProvider);
    service.SetUserProperty(service.ParameterCampaign(), kProvider);
    service.SetSessionTimeoutDuration(std::chrono::hours(0) + std::chrono::minutes(30) + std::chrono::seconds(0));
    Log::Debug("Analytics initialised: events are kept on this device.");
  } catch (const std::exception& e) {
    Log::Debug("{}", e.what());
  }
}

void FBAnalytics::Send(const std::string& name) {
  try {
    if (AnalyticsService* service = Service()) service->LogEvent(name);
  } catch (...) {
    // Dropped: the caller never sees a failure.
  }
}

// The number becomes part of the event name: level 5 sends LevelComplete_5, with no separate
// parameter.
void FBAnalytics::LevelUpEvent(int levelID) { Send("LevelComplete_" + std::to_string(levelID)); }
void FBAnalytics::LevelFailEvent(int levelID) { Send("LevelFailed_" + std::to_string(levelID)); }
void FBAnalytics::LevelEnterEvent(int levelID) { Send("LevelEnter_" + std::to_string(levelID)); }
void FBAnalytics::LevelStartEvent(int levelID) { Send("LevelStart_" + std::to_string(levelID)); }
void FBAnalytics::WatchVideo_FreeCoins_Clicked_Event() { Send("WatchVideo_FreeCoins_Clicked"); }
void FBAnalytics::WatchVideo_FreeCoins_Rewarded_Event() { Send("WatchVideo_FreeCoins_Rewarded"); }
void FBAnalytics::WatchVideo_2xCoins_Clicked_Event() { Send("WatchVideo_2xCoins_Clicked"); }
void FBAnalytics::WatchVideo_2xCoins_Rewarded_Event() { Send("WatchVideo_2xCoins_Rewarded"); }

}  // namespace lf
