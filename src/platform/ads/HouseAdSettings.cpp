/*
 * Turns the JSON settings of the house ad network into a HouseAdSettings and collects complaints
 * on the way. LoadFrom reads the file and hands its text to Parse, which starts from the defaults
 * and overwrites a field only after its value has passed the checks. Problems are appended to the
 * caller's string, one per line with file and JSON path, and never stop the remaining fields from
 * being read once the text is a JSON object.
 */
#include "platform/ads/HouseAdSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonText.h"

namespace lf::platform::ads {

namespace {

// Compares against AdErrorKindName, so the spelling is kept in one place. kind is untouched when
// nothing matches.
bool KindFromName(const std::string& name, AdError::Kind& kind) {
  for (auto k : {AdError::Kind::NoFill, AdError::Kind::Network, AdError::Kind::Timeout,
                 AdError::Kind::InvalidRequest, AdError::Kind::Internal})
    if (name == AdErrorKindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

}  // namespace

HouseAdSettings HouseAdSettings::Parse(const std::string& text, const std::string& file, std::string& problems) {
  HouseAdSettings s;
  auto problem = [&](const std::string& where, const std::string& what) {
    problems += file + ": " + where + ": " + what + "\n";
  };
  nlohmann::json j;
  if (std::string why; !ParseJsonText(text, file, j, why)) {
    problems += why + "; the defaults are used\n";
    return s;
  }
  if (!j.is_object()) {
    problem("/", "not a JSON object; the defaults are used");
    return s;
  }
  // Reads an optional share; both 0 and 1 are allowed. On a bad value out keeps its default.
  auto share = [&](const char* key, double& out) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) problem(std::string("/") + key, "wants a number from 0 to 1");
    else out = v.get<double>();
  };
  share("fillRate", s.fillRate);
  share("showFailureRate", s.showFailureRate);
  if (j.contains("latency")) {
    const auto& v = j["latency"];
    // The order matters: type and length are checked before the elements are read. [2, 1] is
    // refused, while equal ends are fine and give a fixed latency.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || v[0].get<double>() < 0 ||
        v[1].get<double>() < v[0].get<double>())
      problem("/latency", "wants [min, max] seconds with 0 <= min <= max");
    else {
      s.latencyMin = v[0].get<double>();
      s.latencyMax = v[1].get<double>();
    }
  }
  if (j.contains("failures")) {
    const auto& v = j["failures"];
    // Collected apart from s.failures, so one bad entry keeps the default list whole: ["no-fill",
    // "nope"] reports /failures/1 and changes nothing. Reading stops at the first bad entry, and
    // duplicates are kept.
    std::vector<AdError::Kind> kinds;
    bool ok = v.is_array() && !v.empty();
    for (size_t i = 0; ok && i < v.size(); ++i) {
      AdError::Kind k{};
      if (!v[i].is_string() || !KindFromName(v[i].get<std::string>(), k)) {
        problem("/failures/" + std::to_string(i),
                "not one of no-fill, network, timeout, invalid-request, internal");
        ok = false;
      } else {
        kinds.push_back(k);
      }
    }
    if (!v.is_array() || v.empty()) problem("/failures", "wants a non-empty list of failure kinds");
    if (ok) s.failures = kinds;
  }
  if (j.contains("seed")) {
    // Refuses -1 and also 1.0, which JSON parsing yields as a float.
    if (!j["seed"].is_number_unsigned()) problem("/seed", "wants a whole number of 0 or more");
    else s.seed = j["seed"].get<uint32_t>();
  }
  if (j.contains("seconds")) {
    const auto& v = j["seconds"];
    if (!v.is_object()) {
      problem("/seconds", "wants an object of seconds per kind");
    } else {
      // Pairs each key with the field it fills. Each is judged alone, so a rewarded value of 200
      // is reported while a valid interstitial value still applies.
      for (auto [key, out] : {std::pair<const char*, float*>{"interstitial", &s.interstitialSeconds},
                              {"rewarded", &s.rewardedSeconds}, {"appOpen", &s.appOpenSeconds}}) {
        if (!v.contains(key)) continue;
        if (!v[key].is_number() || v[key].get<double>() < 0 || v[key].get<double>() > 120)
          problem(std::string("/seconds/") + key, "wants seconds from 0 to 120");
        else *out = v[key].get<float>();
      }
    }
  }
  // Catches misspelt names, which would otherwise go unnoticed. A new setting has to be added to
  // this list as well.
  for (const auto& [key, value] : j.items())
    if (key != "fillRate" && key != "showFailureRate" && key != "latency" && key != "failures" && key != "seed" &&
        key != "seconds")
      problem("/" + key, "unknown setting (ignored)");
  return s;
}

HouseAdSettings HouseAdSettings::LoadFrom(const std::string& dir, std::string& problems) {
  const std::filesystem::path path = std::filesystem::path(dir) / kFileName;
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened counts as missing: defaults, and nothing added to problems.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string(), problems);
}

}  // namespace lf::platform::ads
