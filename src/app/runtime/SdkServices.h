#pragma once
// The services behind the game's ads, consent and analytics: the house ad
// network (its settings in house_ads.json in the data directory), the
// consent form of the game, and analytics kept in analytics.db there.
#include "app/runtime/LaunchOptions.h"

namespace lf::platform {
class Runtime;
class KeyValueStore;
}  // namespace lf::platform

namespace lf::app {

// The privacy page the consent form links to.
inline constexpr const char* kPrivacyUrl = "https://lightfingers.example/privacy";

void InstallSdkServices(platform::Runtime& rt, platform::KeyValueStore& store);
// What an SDL window event id says of the app: 1 it went to the background
// (minimised, hidden), 0 it came back, -1 neither.
int BackgroundOf(int windowEvent);
// Tells the services when the window is minimised or hidden and when it
// comes back.
void ReportAppState(platform::Runtime& rt, bool background);
// `lightfingers --analytics-report`: returns the exit code.
int PrintAnalyticsReport(const LaunchOptions& options);

}  // namespace lf::app
