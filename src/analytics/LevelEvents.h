#pragma once
// The level scene's analytics bindings: the scene's buttons and panels
// call these, and they send the matching event with the level's number.
// Levels are numbered from 1 across the modes in order (the first mode's
// levels 1 to 4, the second's 5 to 8, ...), as the level manager plays them.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace lf {

class LevelEvents : public platform::Behaviour {
  LF_COMPONENT(LevelEvents)
 public:
  void LevelStarted();
  void LevelWon();
  void LevelFailed();
  void DoubleCoinsClicked();

  // The number of the level being played, or 0 without a level manager.
  static int LevelNumber();
  static void Methods(platform::MethodTable<LevelEvents>& m);

 protected:
  // Entering the level is its scene's start.
  void Start() override;
};

}  // namespace lf
