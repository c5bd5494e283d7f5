#pragma once
// The start panel and the first-play tutorial it completes: the level's
// instructions, the hints or the real controls at the level's start, and
// the start button's effect (the tutorial done, the panel closed, every
// control revealed and the joystick working).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace lf {

class UIManager;

class StartPanel : public platform::Behaviour {
  LF_COMPONENT(StartPanel)
 public:
  // On a first run the hints are shown and the real controls hidden; on
  // later runs the controls are shown and no hint.
  void ShowForTutorialStep(UIManager& hud);
  // The instructions: difficulty, what to do, the target, the warning.
  void ShowInstructions(UIManager& hud);
  void StartGame(UIManager& hud);
};

}  // namespace lf
