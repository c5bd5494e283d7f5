#pragma once
// Where the guards will be looking over the next few seconds, as a careful
// player reckons it: each guard walks on along its way at its speed, facing
// where it goes; at a stop of its round it pauses facing the way it came,
// then turns and walks on to its next stop.
// The cones are the guards' own (asked of their sight), grown by a margin
// of caution; whether a place is in view is the guards' own test.
#include <vector>

#include "guards/GuardSight.h"
#include "platform/core/Math.h"

namespace lf::platform {
class Physics;
class Runtime;
}  // namespace lf::platform

namespace lf {

class EnemyAI;

class GuardWatch {
 public:
  struct Caution {
    float horizon = 3.2f;      // seconds looked ahead
    float step = 0.2f;         // between two reckoned moments
    float extraAngle = 30;     // degrees added to each cone's opening
    float extraReach = 1.5f;   // units added to each cone's reach
    float personalSpace = 1.6f;  // never this close to a guard's body (its touch reaches 0.95)
    float pauseSlack = 0.4f;     // seconds a guard may set off sooner than reckoned
  };

  // Reckons the guards' next seconds from what can be seen of them now.
  void Update(platform::Runtime& rt, const Caution& caution);
  // Whether a player whose reference point is `point` would be in view (or
  // within reach of a guard's body) at some reckoned moment from `from` to
  // `to` seconds ahead.
  bool Threatened(const platform::Vec3& point, float from, float to) const { return Threat(point, from, to) != nullptr; }
  // The guard that threatens the point so (for the log), or none.
  const EnemyAI* Threat(const platform::Vec3& point, float from, float to) const;
  // Any guard chasing, striking or running to an alarm.
  bool alarmed() const { return alarmed_; }
  // Where those guards are.
  const std::vector<platform::Vec3>& pursuers() const { return pursuers_; }
  // The nearest guard's body, on the ground plan; far away without guards.
  float NearestGuard(const platform::Vec3& point) const;

 private:
  struct Moment {
    float time = 0;
    ViewCone cone;
    platform::Vec3 body{0, 0, 0};
    unsigned obstacles = 0;
    const EnemyAI* guard = nullptr;
  };
  void Reckon(const EnemyAI& ai);

  platform::Physics* physics_ = nullptr;
  Caution caution_;
  std::vector<Moment> moments_;
  bool alarmed_ = false;
  std::vector<platform::Vec3> pursuers_;
};

}  // namespace lf
