#pragma once
// Bakes the navigation mesh when its object first comes up, from the solid
// box and mesh colliders on `layers` that are live at that moment: put it
// on a building that the level switches on, and only that building's
// architecture and furniture is in the world. Things on other layers (the
// player, guards, doors, loot) are left out, so doorways stay open.
//
//   {"type": "NavMeshSurface", "layers": ["Default", "Environment"], "settings": {"agentRadius": 0.4}}
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/nav/NavMeshSettings.h"

namespace lf::platform {

class NavMeshSurface : public Behaviour {
  LF_COMPONENT(NavMeshSurface)
 public:
  std::vector<std::string> layers{"Default"};
  NavMeshSettings settings;

  // Bakes now; false (and an error in the log) when it could not.
  bool Bake();
  // Milliseconds the last bake took.
  float lastBakeMilliseconds() const { return lastBakeMs_; }

  void Reflect(Fields& f) override;

 protected:
  void Start() override;

 private:
  float lastBakeMs_ = 0;
};

}  // namespace lf::platform
