#pragma once
// The house network's ad-unit identifiers: "house:<account>/<unit>", an
// account of digits and a unit number, e.g. "house:20481/1001". The test
// units ("house:test/banner", ...) are always filled and show a "Test ad"
// mark.
#include <string>
#include <string_view>

#include "platform/ads/AdService.h"

namespace lf::platform::ads {

struct HouseAdUnits {
  static constexpr const char* kTestBanner = "house:test/banner";
  static constexpr const char* kTestInterstitial = "house:test/interstitial";
  static constexpr const char* kTestRewarded = "house:test/rewarded";
  static constexpr const char* kTestRewardedInterstitial = "house:test/rewarded-interstitial";
  static constexpr const char* kTestAppOpen = "house:test/app-open";

  // Whether `id` is a unit of ours; `why` says what is wrong otherwise.
  static bool Valid(std::string_view id, std::string* why = nullptr);
  static bool IsTest(std::string_view id);
};

}  // namespace lf::platform::ads
