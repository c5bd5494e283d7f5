#pragma once
// Asks the app for mouse look while the level is in play: the player can be
// controlled, time runs, the level has not ended and the briefing is closed.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace lf {

class PlayPointerCapture : public platform::Behaviour {
  LF_COMPONENT(PlayPointerCapture)
 public:
  // Whether the level is in play now.
  static bool Playing();

 protected:
  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace lf
