#pragma once
// One environment of the game: its building, light colour, the four groups
// of objects that trade places at each start, and its levels.
#include <string>
#include <vector>

#include "levels/ModeProgression.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace lf {

struct ModeData {
  std::string modeName;
  platform::Ref<platform::GameObject> environment;
  platform::Color lightColor{1, 1, 1, 1};
  std::vector<platform::Ref<platform::GameObject>> smallItems;
  std::vector<platform::Ref<platform::GameObject>> bigItems;
  std::vector<platform::Ref<platform::GameObject>> groundItems;
  std::vector<platform::Ref<platform::GameObject>> luxuryItems;
  std::vector<ModeProgression> progressions;

  void Reflect(platform::Fields& f) {
    LF_FIELD(f, modeName);
    LF_FIELD(f, environment);
    LF_FIELD(f, lightColor);
    LF_FIELD(f, smallItems);
    LF_FIELD(f, bigItems);
    LF_FIELD(f, groundItems);
    LF_FIELD(f, luxuryItems);
    LF_FIELD(f, progressions);
  }
};

}  // namespace lf
