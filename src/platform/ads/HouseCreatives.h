#pragma once
// What the house network advertises: promotions of the game's buildings
// and play tips, each a picture (an icon sprite) with a headline, a line
// of text and a colour. The catalogue is content/ads/house_ads.json,
// written by tools/adgen with the pictures.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform::ads {

struct HouseCreative {
  std::string id;
  std::string image;  // sprite name
  std::string headline;
  std::string body;
  std::string action;  // the call-to-action label
  Color color{0.1f, 0.12f, 0.2f, 1};
};

class HouseCreatives {
 public:
  // Reads <contentRoot>/ads/house_ads.json; a missing or broken catalogue
  // is named in `problems` and leaves one plain creative, so ads still show.
  static HouseCreatives Load(const std::string& contentRoot, std::string& problems);
  static HouseCreatives Parse(const std::string& text, const std::string& file, std::string& problems);

  // The n-th creative, going round.
  const HouseCreative& Pick(size_t n) const;
  size_t size() const { return items_.size(); }

 private:
  std::vector<HouseCreative> items_;
};

}  // namespace lf::platform::ads
