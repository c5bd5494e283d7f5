#pragma once
// Where the player can get to in a building, and what the interaction ray
// reaches from there: the walking model the loot and lock checks share.
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {
class Collider;
class Physics;
}  // namespace lf::platform

namespace lf {

struct ModeData;

// Everything solid to the player's capsule.
unsigned PlayerSolids();

// The capsule centres, on a grid of a quarter unit, that the player walks
// to from `start` (a flood fill over free cells; the outer walls are
// closed, so it cannot leave the building). Call with only the building in
// the world.
std::vector<platform::Vec3> ReachableFloor(platform::Physics& physics, platform::Vec3 start);

// From one of `eyes`, within the interaction ray's reach, the ray toward
// `aim` hits `target` first.
bool Aimable(platform::Physics& physics, const std::vector<platform::Vec3>& eyes, const platform::Collider* target,
             platform::Vec3 aim);

// The eyes of a standing player over the reachable floor.
std::vector<platform::Vec3> EyesOver(const std::vector<platform::Vec3>& floor);

}  // namespace lf
