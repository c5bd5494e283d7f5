/*
 * Flood-fills the building's floor with a player-sized capsule, then tests by ray what can be
 * aimed at from the spots found. ReachableFloor yields capsule centres, EyesOver lifts them to eye
 * height, and Aimable tries those eyes until one succeeds. No state is kept, so each result
 * reflects the physics world at the time of the call.
 */
#include "levels/validate/ReachableFloor.h"

#include <cmath>
#include <map>
#include <queue>

#include "platform/physics/Physics.h"
#include "player/GameLayers.h"

namespace lf {

using namespace platform;

namespace {
constexpr float kCell = 0.25f, kCapsuleRadius = 0.4f, kCapsuleHeight = 2.0f, kCentre = 1.08f;
constexpr float kEye = 0.65f;
constexpr float kReach = 2.9f;  // a little short of the ray's, so loot is not just at its tip
constexpr size_t kMostCells = 20000;
}  // namespace

unsigned PlayerSolids() { return ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable)); }

std::vector<Vec3> ReachableFloor(Physics& physics, Vec3 start) {
  auto centre = [](int i, int k) { return Vec3(float(i) * kCell, kCentre, float(k) * kCell); };
  auto free = [&](int i, int k) {
    return physics.CapsulePenetrations(centre(i, k), kCapsuleRadius, kCapsuleHeight, nullptr, PlayerSolids()).empty();
  };
  // Positions snap to the nearest cell: x = 1.1 gives 4.4, so cell 4 at x = 1.0. The start cell is
  // queued untested, and the start's height is ignored.
  std::pair<int, int> s0{int(std::lround(start.x / kCell)), int(std::lround(start.z / kCell))};
  std::map<std::pair<int, int>, bool> seen{{s0, true}};
  std::vector<Vec3> reachable;
  std::queue<std::pair<int, int>> open;
  open.push(s0);
  while (!open.empty() && reachable.size() < kMostCells) {
    auto [i, k] = open.front();
    open.pop();
    reachable.push_back(centre(i, k));
    for (auto [di, dk] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      std::pair<int, int> n{i + di, k + dk};
      if (seen.count(n)) continue;
      // Marked even when blocked, so a cell is tested at most once.
      seen[n] = true;
      if (free(n.first, n.second)) open.push(n);
    }
  }
  return reachable;
}

bool Aimable(Physics& physics, const std::vector<Vec3>& eyes, const Collider* target, Vec3 aim) {
  if (!target) return false;
  for (const Vec3& eye : eyes) {
    const Vec3 to = aim - eye;
    const float d = glm::length(to);
    if (d > kReach || d <= 0) continue;
    RaycastHit hit;
    // The ray runs the full reach, not just to `aim`, so a target surface slightly behind that
    // point still counts.
    if (physics.Raycast(eye, to / d, kReach, &hit) && hit.collider == target) return true;
  }
  return false;
}

std::vector<Vec3> EyesOver(const std::vector<Vec3>& floor) {
  std::vector<Vec3> eyes = floor;
  for (Vec3& p : eyes) p.y += kEye;
  return eyes;
}

}  // namespace lf
