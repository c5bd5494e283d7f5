#pragma once
// One level of a mode: where the player starts, the cash to collect, and
// which cameras and guards are switched on.
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace lf {

struct ModeProgression {
  std::string progressionName;
  platform::Ref<platform::GameObject> playerStartPoint;
  int targetCash = 0;
  std::vector<platform::Ref<platform::GameObject>> activeSecurityCams;
  std::vector<platform::Ref<platform::GameObject>> activeGuards;

  void Reflect(platform::Fields& f) {
    f.field("progressionName", progressionName);
    f.field("playerStartPoint", playerStartPoint);
    f.field("targetCash", targetCash);
    f.field("activeSecurityCams", activeSecurityCams);
    f.field("activeGuards", activeGuards);
  }
};

}  // namespace lf
