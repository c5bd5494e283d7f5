/*
 * Reads the catalogue of house ads and hands out its entries in turn. Load reads the file and
 * passes the text to Parse, which leaves out each faulty creative with a note in problems and
 * keeps the others in file order. Both end with at least one creative, which Pick relies on.
 */
#include "platform/ads/HouseCreatives.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lf::platform::ads {

namespace {
// The stand-by creative for an empty catalogue; it names no picture.
HouseCreative Plain() {
  HouseCreative c;
  c.id = "plain";
  c.headline = "Lightfingers";
  c.body = "Three buildings. Twelve heists. Don't get caught.";
  c.action = "Play";
  return c;
}

// Reads two hex digits per channel: "#FF8000" runs the loop three times for 255, 128 and 0, and
// alpha stays at 255. out is written only on success.
bool ParseColor(const std::string& hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
    try {
      // stoul throws on a pair such as "GG"; the catch turns that into a plain false.
      v[i] = unsigned(std::stoul(hex.substr(1 + 2 * i, 2), nullptr, 16));
    } catch (...) {
      return false;
    }
  }
  out = Color(float(v[0]) / 255, float(v[1]) / 255, float(v[2]) / 255, float(v[3]) / 255);
  return true;
}
}  // namespace

HouseCreatives HouseCreatives::Parse(const std::string& text, const std::string& file, std::string& problems) {
  HouseCreatives out;
  // With exceptions off, broken JSON comes back as a discarded value, which the next line tests.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("creatives") || !j["creatives"].is_array()) {
    problems += file + ": /creatives: wants a list of creatives\n";
  } else {
    const auto& list = j["creatives"];
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& e = list[i];
      const std::string where = file + ": /creatives/" + std::to_string(i);
      if (!e.is_object()) {
        problems += where + ": not an object (left out)\n";
        continue;
      }
      HouseCreative c;
      bool ok = true;
      // Missing fields stay at their defaults. The loop goes on after a bad one, so that all
      // faulty texts of a creative are reported in one go.
      for (auto [key, field] : {std::pair<const char*, std::string*>{"id", &c.id}, {"image", &c.image},
                                {"headline", &c.headline}, {"body", &c.body}, {"action", &c.action}}) {
        if (!e.contains(key)) continue;
        if (!e[key].is_string()) {
          problems += where + "/" + key + ": wants a text (creative left out)\n";
          ok = false;
        } else {
          *field = e[key].get<std::string>();
        }
      }
      if (e.contains("color") && (!e["color"].is_string() || !ParseColor(e["color"].get<std::string>(), c.color))) {
        problems += where + "/color: wants #RRGGBB or #RRGGBBAA (creative left out)\n";
        ok = false;
      }
      // Testing ok first avoids calling a headline missing when it was already reported as the
      // wrong type.
      if (ok && c.headline.empty()) {
        problems += where + "/headline: missing (creative left out)\n";
        ok = false;
      }
      if (ok) out.items_.push_back(std::move(c));
    }
  }
  // Keeps the list non-empty even if every entry was left out.
  if (out.items_.empty()) out.items_.push_back(Plain());
  return out;
}

HouseCreatives HouseCreatives::Load(const std::string& contentRoot, std::string& problems) {
  const std::string file = contentRoot + "/ads/house_ads.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problems += file + ": cannot be read; house ads show a plain card\n";
    HouseCreatives out;
    out.items_.push_back(Plain());
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file, problems);
}

// Takes the remainder, so with 3 creatives n = 4 gives the second one. The list must not be empty,
// so call it on a result of Parse or Load, not on a default-constructed object.
const HouseCreative& HouseCreatives::Pick(size_t n) const { return items_[n % items_.size()]; }

}  // namespace lf::platform::ads
