/*
 * Checks ad-unit identifiers: the fixed test units are accepted by name, anything else by its
 * shape.
 */
#include "platform/ads/HouseAdUnits.h"

#include <algorithm>
#include <cctype>

namespace lf::platform::ads {

namespace {
bool Digits(std::string_view s) {
  // The unsigned char parameter matters, as isdigit is undefined for negative values.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
constexpr std::string_view kPrefix = "house:";
}  // namespace

bool HouseAdUnits::IsTest(std::string_view id) {
  for (std::string_view t : {kTestBanner, kTestInterstitial, kTestRewarded, kTestRewardedInterstitial, kTestAppOpen})
    if (id == t) return true;
  return false;
}

bool HouseAdUnits::Valid(std::string_view id, std::string* why) {
  // Comes first, because test units have no digits and would fail below.
  if (IsTest(id)) return true;
  auto fail = [&] {
    if (why) *why = "\"" + std::string(id) + "\" is not a house ad unit (house:<account digits>/<unit digits>)";
    return false;
  };
  if (id.substr(0, kPrefix.size()) != kPrefix) return fail();
  std::string_view rest = id.substr(kPrefix.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return fail();
  // Only the first slash splits, so "house:1/2/3" fails on the unit "2/3".
  if (!Digits(rest.substr(0, slash)) || !Digits(rest.substr(slash + 1))) return fail();
  return true;
}

}  // namespace lf::platform::ads
