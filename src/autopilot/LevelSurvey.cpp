/*
 * Turns the live scene into lists that a route can be planned from. Take empties its four lists
 * and refills them from the runtime's components, and a candidate goal is kept only if Pending
 * agrees at that moment. Pending reads the object afresh through the goal's reference, so it can
 * be asked again later about a stored goal. The floor boxes live on the ground plan, where a
 * Vec2's y holds the world's z.
 */
#include "autopilot/LevelSurvey.h"

#include <algorithm>
#include <array>

#include "guards/CameraLookout.h"
#include "guards/HidableItem.h"
#include "items/DoorItem.h"
#include "items/CashItem.h"
#include "items/Inventory.h"
#include "items/InventoryItem.h"
#include "items/LockRequireItem.h"
#include "items/LockTimedItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace lf {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using ItemTypes = Inventory::ItemTypes;

namespace {

// Sums over the matching records, a negative amount counting as nothing. Without an inventory the
// answer is 0, so no lock passes as openable.
int Owned(ItemTypes type) {
  int n = 0;
  if (Inventory* inv = Inventory::ins.get())
    for (const auto& record : inv->items)
      if (record.itemType == type) n += std::max(record.amount, 0);
  return n;
}

bool InPlay(const platform::Component& c) { return c.gameObject().activeInHierarchy() && c.enabled(); }

}  // namespace

// The comparisons are strict, so a point exactly on the grown edge is outside.
bool WatchedFloor::Contains(Vec2 p, float margin) const {
  margin += grow;
  return p.x > min.x - margin && p.x < max.x + margin && p.y > min.y - margin && p.y < max.y + margin;
}

bool WatchedFloor::Crosses(Vec2 a, Vec2 b, float margin) const {
  // Slab clipping of the segment against the grown box.
  margin += grow;
  const Vec2 lo = min - Vec2(margin), hi = max + Vec2(margin);
  const Vec2 d = b - a;
  float t0 = 0, t1 = 1;
  // Keeps the stretch t0..t1 of the segment that lies inside the slabs met so far. Box 0..2 on
  // both axes, no margin, a = (-1, 1), b = (3, 1): x gives 0.25..0.75, y is parallel and inside,
  // so the segment crosses.
  for (int k = 0; k < 2; ++k) {
    // Parallel to this slab: dividing by d would blow up, and the segment is either within the
    // slab for its whole length or misses the box.
    if (std::abs(d[k]) < 1e-6f) {
      if (a[k] <= lo[k] || a[k] >= hi[k]) return false;
      continue;
    }
    float u0 = (lo[k] - a[k]) / d[k], u1 = (hi[k] - a[k]) / d[k];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    // An empty or single-point stretch is no crossing, so grazing a corner is allowed.
    if (t0 >= t1) return false;
  }
  return true;
}

WatchedFloor PlanOf(const platform::BoxCollider& box) {
  // Starts inside out, so the first corner sets both bounds.
  WatchedFloor w{Vec2(1e9f), Vec2(-1e9f)};
  const Vec3 h = box.size * 0.5f;
  // The bits of k pick the sign on x, y and z; k = 5 is +x, -y, +z. The whole set is needed
  // because under rotation any corner may be the outermost on the plan.
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner = box.center + Vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
    const Vec2 p = Plan(box.transform().TransformPoint(corner));
    w.min = glm::min(w.min, p);
    w.max = glm::max(w.max, p);
  }
  return w;
}

Vec3 ColliderMiddle(const GameObject& object) {
  if (auto* c = object.GetComponent<platform::Collider>()) return object.transform().TransformPoint(c->shape().center);
  return object.transform().position();
}

bool ColliderLive(const GameObject& object) {
  auto* c = object.GetComponent<platform::Collider>();
  return c && c->enabled() && c->registered();
}

bool LevelSurvey::Pending(const PilotGoal& goal) {
  GameObject* o = goal.object.get();
  if (!o || !o->activeInHierarchy()) return false;
  switch (goal.kind) {
    case PilotGoal::Kind::Cash: {
      auto* cash = o->GetComponent<CashItem>();
      return cash && !cash->moveNow && ColliderLive(*o);
    }
    case PilotGoal::Kind::Tool: {
      auto* tool = o->GetComponent<InventoryItem>();
      return tool && !tool->moveNow && ColliderLive(*o);
    }
    case PilotGoal::Kind::Lock: {
      auto* lock = o->GetComponent<LockRequireItem>();
      // Depends on the pocket rather than on a collider, so the answer for a lock can change as
      // tools are gained or spent.
      return lock && !lock->isUnlocked && Owned(lock->requireItem) > 0;
    }
    case PilotGoal::Kind::Wheel: {
      auto* wheel = o->GetComponent<LockTimedItem>();
      return wheel && !wheel->isUnlocked && ColliderLive(*o);
    }
  }
  return false;
}

void LevelSurvey::Take(platform::Runtime& rt) {
  goals.clear();
  watched.clear();
  hidingSpots.clear();
  doors.clear();
  auto add = [&](PilotGoal::Kind kind, GameObject& o) {
    PilotGoal g{kind, &o, ColliderMiddle(o)};
    if (Pending(g)) goals.push_back(g);
  };
  for (CashItem* c : rt.FindAll<CashItem>())
    if (InPlay(*c) && !c->isGoldenItem) add(PilotGoal::Kind::Cash, c->gameObject());

  // Tools only while a closed lock wants more of them than are in the pocket.
  std::array<int, 4> wanted{};
  for (LockRequireItem* lock : rt.FindAll<LockRequireItem>()) {
    if (!InPlay(*lock) || lock->isUnlocked) continue;
    // The type is the index, so its values must stay below the array's size.
    ++wanted[size_t(lock->requireItem)];
    add(PilotGoal::Kind::Lock, lock->gameObject());
  }
  // Turns demand into shortfall: three closed locks of a type with two tools owned leave 1, so one
  // tool is wanted. Zero or less wants none.
  for (size_t t = 0; t < wanted.size(); ++t) wanted[t] -= Owned(ItemTypes(t));
  for (InventoryItem* tool : rt.FindAll<InventoryItem>())
    if (InPlay(*tool) && wanted[size_t(tool->type)] > 0) {
      --wanted[size_t(tool->type)];
      add(PilotGoal::Kind::Tool, tool->gameObject());
    }
  for (LockTimedItem* wheel : rt.FindAll<LockTimedItem>())
    if (InPlay(*wheel)) add(PilotGoal::Kind::Wheel, wheel->gameObject());

  for (CameraLookout* cam : rt.FindAll<CameraLookout>()) {
    if (!InPlay(*cam)) continue;
    auto* box = cam->gameObject().GetComponent<platform::BoxCollider>();
    if (!box) continue;
    // Keeps the defaults of grow 0 and hard true, so a route may not end on this floor.
    const WatchedFloor w = PlanOf(*box);
    watched.push_back(w);
  }
  for (HidableItem* spot : rt.FindAll<HidableItem>())
    if (InPlay(*spot) && spot->standPoint()) hidingSpots.push_back(spot);
  for (DoorItem* door : rt.FindAll<DoorItem>())
    if (InPlay(*door)) doors.push_back(door);
}

}  // namespace lf
