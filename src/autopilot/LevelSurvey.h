#pragma once
// What a player can make out of the level in play: the loot still lying
// about, the tools that some lock still needs, the locks that can be opened
// with what is in the pocket, the combination wheels, the hiding spots and
// the floor that the cameras watch, the doors. Read only; nothing is changed.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class BoxCollider;
class GameObject;
class Runtime;
}  // namespace lf::platform

namespace lf {

class DoorItem;
class HidableItem;

struct PilotGoal {
  enum class Kind { Cash, Tool, Lock, Wheel };
  Kind kind = Kind::Cash;
  platform::Ref<platform::GameObject> object;
  platform::Vec3 aim{0, 0, 0};  // the middle of what the ray must hit
};

// A watched stretch of floor, as a box on the ground plan.
struct WatchedFloor {
  platform::Vec2 min{0, 0};
  platform::Vec2 max{0, 0};
  float grow = 0;     // added to every margin asked for (negative: a smaller berth)
  bool hard = true;   // a way may never end in it (watched floor); else it may (a door leaf)
  bool Contains(platform::Vec2 p, float margin) const;
  // Whether the segment a-b on the ground plan passes within `margin` of it.
  bool Crosses(platform::Vec2 a, platform::Vec2 b, float margin) const;
};

struct LevelSurvey {
  std::vector<PilotGoal> goals;
  std::vector<WatchedFloor> watched;
  std::vector<platform::Ref<HidableItem>> hidingSpots;
  std::vector<platform::Ref<DoorItem>> doors;

  void Take(platform::Runtime& rt);
  // Whether the goal is still to be done (loot not taken, lock not open).
  static bool Pending(const PilotGoal& goal);
};

// The ground plan of a box collider, as a box along the axes.
WatchedFloor PlanOf(const platform::BoxCollider& box);
// The world middle of the first collider on `object` (its place without one).
platform::Vec3 ColliderMiddle(const platform::GameObject& object);
// The object's collider takes part in queries (loot not yet taken).
bool ColliderLive(const platform::GameObject& object);
inline platform::Vec2 Plan(const platform::Vec3& p) { return {p.x, p.z}; }

}  // namespace lf
