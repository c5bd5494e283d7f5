#pragma once
// How the house network behaves: how often a request is filled, how long a
// load takes, which failures an unfilled request reports and how long each
// full-screen ad runs. Kept in one file, house_ads.json in the data
// directory; every field may be left out:
//
//   {"fillRate": 0.9,                 // share of requests that get an ad, 0..1
//    "latency": [0.4, 1.5],           // seconds from request to answer (min, max)
//    "failures": ["no-fill", "network", "timeout"],  // drawn for unfilled requests
//    "showFailureRate": 0,            // share of shows that fail, 0..1
//    "seed": 1,                       // of the network's own random draws
//    "seconds": {"interstitial": 5, "rewarded": 10, "appOpen": 3}}
//
// Test ad units are always filled.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace lf::platform::ads {

struct HouseAdSettings {
  double fillRate = 0.9;
  double latencyMin = 0.4;
  double latencyMax = 1.5;
  std::vector<AdError::Kind> failures = {AdError::Kind::NoFill, AdError::Kind::Network, AdError::Kind::Timeout};
  double showFailureRate = 0;
  uint32_t seed = 1;
  float interstitialSeconds = 5;
  float rewardedSeconds = 10;
  float appOpenSeconds = 3;

  static constexpr const char* kFileName = "house_ads.json";

  // From JSON text; a field that is wrong is named in `problems` (with the
  // file) and keeps its default, the others still apply.
  static HouseAdSettings Parse(const std::string& text, const std::string& file, std::string& problems);
  // From <dir>/house_ads.json; the defaults when there is no such file.
  static HouseAdSettings LoadFrom(const std::string& dir, std::string& problems);
};

}  // namespace lf::platform::ads
