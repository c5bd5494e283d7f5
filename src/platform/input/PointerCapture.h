#pragma once
// What the game asks of the mouse: whether it wants the pointer captured
// for mouse look now. The game sets it every frame it wants capture; the app
// decides (the player may have let go of the mouse) and a scene change
// forgets the wish.
#include "platform/core/Subsystem.h"

namespace lf::platform {

class PointerCapture : public Subsystem {
 public:
  void Want(bool wanted) { wanted_ = wanted; }
  bool wanted() const { return wanted_; }

  void SceneUnloading(Runtime&) override { wanted_ = false; }

 private:
  bool wanted_ = false;
};

}  // namespace lf::platform
