/*
 * Sets up the lifecycle, ad, consent and analytics services on a runtime, and prints the analytics
 * report without needing one. Window events reach the services in two steps: BackgroundOf
 * classifies the event, and ReportAppState passes the outcome to the AppLifecycle installed here.
 * The installer and the report build the same database path, so the two must change together.
 */
#include "app/runtime/SdkServices.h"

#include <SDL.h>

#include <cstdio>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/app/AppLifecycle.h"
#include "platform/consent/HouseMediationConsent.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/DataDirectory.h"

namespace lf::app {

using namespace platform;

void InstallSdkServices(Runtime& rt, KeyValueStore& store) {
  rt.Install(std::make_unique<AppLifecycle>());
  std::string problems;
  // Both loaders write to one problems string, which is logged once; the ad network is installed
  // either way.
  auto settings = ads::HouseAdSettings::LoadFrom(DataDirectory::Path(), problems);
  auto creatives = ads::HouseCreatives::Load(Runtime::ContentRoot(), problems);
  if (!problems.empty()) Log::Error("house ads:\n{}", problems);
  rt.Install<ads::AdService>(std::make_unique<ads::HouseAdNetwork>(rt, std::move(settings), std::move(creatives)));
  rt.Install<consent::MediationConsent>(std::make_unique<consent::HouseMediationConsent>());
  rt.Install<consent::ConsentService>(std::make_unique<consent::LocalConsentService>(rt, store, kPrivacyUrl));
  rt.Install<analytics::AnalyticsService>(
      std::make_unique<analytics::LocalAnalytics>(DataDirectory::Path() + "/" + analytics::LocalAnalytics::kFileName));
}

int BackgroundOf(int windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_MINIMIZED || windowEvent == SDL_WINDOWEVENT_HIDDEN) return 1;
  if (windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_SHOWN) return 0;
  // Losing focus, for one, lands here: a window that is still visible does not count as
  // background.
  return -1;
}

void ReportAppState(Runtime& rt, bool background) {
  // Does nothing if no AppLifecycle is installed.
  if (auto* life = rt.Get<AppLifecycle>()) life->Report(background ? AppState::Background : AppState::Foreground);
}

int PrintAnalyticsReport(const LaunchOptions& options) {
  // Must come before DataDirectory::Path() is read below, or the report would look in the default
  // directory.
  if (!options.dataDir.empty()) DataDirectory::SetOverride(options.dataDir);
  std::string report, error;
  if (!analytics::AnalyticsReport(DataDirectory::Path() + "/" + analytics::LocalAnalytics::kFileName, report, error)) {
    // Errors go to stderr, so stdout carries nothing but the report.
    std::fprintf(stderr, "lightfingers: %s\n", error.c_str());
    return 1;
  }
  std::fputs(report.c_str(), stdout);
  return 0;
}

}  // namespace lf::app
