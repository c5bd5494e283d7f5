#pragma once
// The debug view of what guards sense, for designers and testers: each
// active guard's view cone at its real angle and length, its last sight ray
// (green: saw the player, red: blocked), its door ray, its lose-sight and
// attack spheres, the path it walks and its state above its head, over the
// navigation mesh. Switched on and off in play; costs nothing while off.
#include "platform/core/Subsystem.h"

namespace lf {

class EnemyAI;

class GuardSensesView final : public platform::Subsystem {
 public:
  bool enabled = false;

  void AfterUpdate(platform::Runtime& runtime, float deltaSeconds) override;

 private:
  void DrawGuard(EnemyAI& ai, platform::Runtime& runtime);
};

}  // namespace lf
