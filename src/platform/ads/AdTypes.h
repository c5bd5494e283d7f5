#pragma once
// The values that pass between the game and an ad network: sizes and
// positions of banners, requests, errors, paid values, rewards, the app's
// state and the network's start-up report.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/app/AppLifecycle.h"

namespace lf::platform::ads {

enum class Orientation { Current, Landscape, Portrait };

// A banner size in density-independent units. Two sizes are equal when
// width, height, kind and orientation are.
struct AdSize {
  enum class Kind { Standard, AnchoredAdaptive, FullWidth };
  int width = 0;
  int height = 0;
  Kind kind = Kind::Standard;
  Orientation orientation = Orientation::Current;

  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

struct AdRequest {
  std::vector<std::string> keywords;
  // Until the player has answered the consent question, nothing is
  // personalised.
  bool nonPersonalized = true;
};

struct AdError {
  enum class Kind { NoFill, Network, Timeout, InvalidRequest, Internal, AlreadyShown, NotReady };
  Kind kind = Kind::Internal;
  int code = 0;
  std::string message;
  std::string GetMessage() const { return message; }
};
// The short name of a failure kind ("no-fill", "network", ...), as the
// house network's settings write it.
const char* AdErrorKindName(AdError::Kind kind);

struct AdValue {
  std::string currencyCode;
  int64_t value = 0;  // micros of the currency
};

struct Reward {
  std::string type;
  double amount = 0;
};

using platform::AppState;
inline const char* AppStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

struct RequestConfiguration {
  enum class ChildDirected { Unspecified, True, False };
  ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
  // Adapter name -> ready.
  std::map<std::string, bool> adapters;
};

}  // namespace lf::platform::ads
