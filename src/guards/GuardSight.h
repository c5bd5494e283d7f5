#pragma once
// What a guard's eyes take in. A point is in view when it lies within the
// view cone (strictly inside half its opening angle, no farther than the
// guard sees) and nothing of the guard's obstacle layers stands on the line
// to it. The guard's own look for the player tests its angle here, and
// anything that asks whether a guard would see a place (a bot keeping out
// of view) asks here too, so the two never disagree.
#include "platform/core/Math.h"

namespace lf::platform {
class Physics;
}

namespace lf {

class EnemyAI;

struct ViewCone {
  platform::Vec3 eye{0, 0, 0};
  platform::Vec3 forward{0, 0, -1};
  float angle = 0;   // full opening, degrees
  float length = 0;  // how far it reaches
};

namespace GuardSight {

// `direction` (unit) from the eye lies strictly inside half of `openingDegrees`
// around `forward`; a direction on the edge, give or take rounding, does not.
bool WithinAngle(const platform::Vec3& forward, const platform::Vec3& direction, float openingDegrees);
// Within the cone's angle and reach; the eye itself is not.
bool InCone(const ViewCone& cone, const platform::Vec3& point);
// Nothing of `obstacleLayers` between the eye and the point.
bool LineClear(platform::Physics& physics, const platform::Vec3& eye, const platform::Vec3& point,
               unsigned obstacleLayers);
// The guard's cone where its eyes are now; false for a guard without eyes.
bool ConeOf(const EnemyAI& ai, ViewCone& cone);
// The guard would see `point` now (the player's reference point there),
// were its look due: in its cone, on a clear line.
bool WouldSee(const EnemyAI& ai, const platform::Vec3& point);

}  // namespace GuardSight
}  // namespace lf
