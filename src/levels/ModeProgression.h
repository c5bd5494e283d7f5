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
    LF_FIELD(f, progressionName);
    LF_FIELD(f, playerStartPoint);
    LF_FIELD(f, targetCash);
    LF_FIELD(f, activeSecurityCams);
    LF_FIELD(f, activeGuards);
  }
};

}  // namespace lf
