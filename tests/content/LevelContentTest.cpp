// Checks of the level scene's data that play depends on: every start point
// leaves room for the player, and every progression's target can be
// reached with the loot of its mode.
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "items/CashItem.h"
#include "items/InventoryItem.h"
#include "items/LockRequireItem.h"
#include "items/LockTimedItem.h"
#include "levels/GameManager.h"
#include "levels/DB.h"
#include "ui/MenuManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/GameLayers.h"
#include "player/PlayerController.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>

namespace lf {
namespace {

using namespace platform;

// The world box around an object's unit mesh (every built-in mesh fits the
// unit cube), as its transform places it.
struct Box3 {
  Vec3 min{1e9f}, max{-1e9f};
  bool Overlaps(const Box3& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
  }
};

Box3 MeshBounds(const GameObject& o) {
  Box3 b;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const Vec3 w = o.transform().TransformPoint(local);
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

void Descendants(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children()) Descendants(*child, out);
}

bool NamedLikeADoor(const GameObject& o) { return o.name().find("Door") != std::string::npos; }

bool InsideADoor(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (NamedLikeADoor(*p)) return true;
  return false;
}

// Whether `o` is kept inside lockable furniture: some object above it, below
// the building, holds a lock.
bool LockedAway(const GameObject& o, const GameObject& building) {
  for (const GameObject* p = o.parent(); p && p != &building; p = p->parent())
    if (!p->GetComponentsInChildren<LockRequireItem>(true).empty() ||
        !p->GetComponentsInChildren<LockTimedItem>(true).empty())
      return true;
  return false;
}

// From the places the player can reach, the ray can hit `target` first.
bool Aimable(Physics& physics, const std::vector<Vec3>& eyes, const Collider* target, Vec3 aim) {
  constexpr float kReach = 2.9f;
  for (const Vec3& eye : eyes) {
    Vec3 to = aim - eye;
    float d = glm::length(to);
    if (d > kReach) continue;
    RaycastHit hit;
    if (physics.Raycast(eye, to / d, kReach, &hit) && hit.collider == target) return true;
  }
  return false;
}


class LevelContent : public LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(gm->modes.size(), 3u);
  }


  static constexpr unsigned kSolids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
  static constexpr float kCell = 0.25f, kCapsuleRadius = 0.4f, kCapsuleHeight = 2.0f, kCentre = 1.08f;

  // The capsule centres, on a grid of kCell, that the player can walk to
  // from the mode's first start point (a flood fill over free cells; the
  // outer walls are closed, so it cannot leave the building).
  std::vector<Vec3> ReachableFloor(ModeData& mode) {
    Only(mode);
    auto centre = [](int i, int k) { return Vec3(float(i) * kCell, kCentre, float(k) * kCell); };
    auto free = [&](int i, int k) {
      return physics->CapsulePenetrations(centre(i, k), kCapsuleRadius, kCapsuleHeight, nullptr, kSolids).empty();
    };
    Vec3 start = mode.progressions.front().playerStartPoint->transform().position();
    std::pair<int, int> s0{int(std::lround(start.x / kCell)), int(std::lround(start.z / kCell))};
    std::map<std::pair<int, int>, bool> seen{{s0, true}};
    std::vector<Vec3> reachable;
    std::queue<std::pair<int, int>> open;
    open.push(s0);
    while (!open.empty() && reachable.size() < 20000) {
      auto [i, k] = open.front();
      open.pop();
      reachable.push_back(centre(i, k));
      for (auto [di, dk] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        std::pair<int, int> n{i + di, k + dk};
        if (seen.count(n)) continue;
        seen[n] = true;
        if (free(n.first, n.second)) open.push(n);
      }
    }
    return reachable;
  }

};

TEST_F(LevelContent, EveryStartPointLeavesRoomForThePlayer) {
  const unsigned solids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
  for (ModeData& mode : gm->modes) {
    for (ModeData& other : gm->modes) other.environment->SetActive(&other == &mode);
    physics->SyncTransforms();
    for (const ModeProgression& p : mode.progressions) {
      ASSERT_TRUE(p.playerStartPoint) << mode.modeName << " " << p.progressionName;
      // A start point is where the player's capsule centre goes.
      Vec3 feet = p.playerStartPoint->transform().position() - Vec3(0, 1.0f, 0);
      for (float h : {0.5f, 1.0f, 1.6f}) {
        auto hits = physics->OverlapSphere(feet + Vec3(0, h, 0), 0.42f, solids);
        for (Collider* c : hits)
          ADD_FAILURE() << mode.modeName << " " << p.progressionName << ": the start point overlaps "
                        << c->gameObject().path();
      }
      // And it stands on a floor.
      EXPECT_TRUE(physics->Raycast(feet + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1.0f))
          << mode.modeName << " " << p.progressionName << ": no floor under the start point";
    }
  }
}

TEST_F(LevelContent, EveryTargetCanBeReachedWithOrdinaryLoot) {
  for (ModeData& mode : gm->modes) {
    int least = 0;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true))
      if (!item->isGoldenItem) least += item->minValue;
    int previous = -1;
    for (const ModeProgression& p : mode.progressions) {
      EXPECT_LE(p.targetCash, least) << mode.modeName << " " << p.progressionName;
      EXPECT_GT(p.targetCash, previous) << "targets grow through a mode";
      previous = p.targetCash;
    }
    // More progressions than the highest progress the level upgrade can store.
    EXPECT_GE(mode.progressions.size(), 4u) << mode.modeName;
  }
}

// Walks a grid over each building from the first start point: every loot
// item must be in reach of the interaction ray from some place the player
// can get to, so no target depends on loot that cannot be had.
TEST_F(LevelContent, EveryLootItemCanBeReachedAndAimedAt) {
  constexpr float kEye = 0.65f;
  for (ModeData& mode : gm->modes) {
    std::vector<Vec3> reachable = ReachableFloor(mode);
    for (Vec3& p : reachable) p.y += kEye;
    ASSERT_GT(reachable.size(), 100u) << mode.modeName << ": the start point is boxed in";

    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true)) {
      // Loot kept behind a lock is checked once the lock is open (below).
      if (LockedAway(item->gameObject(), *mode.environment)) continue;
      Collider* target = item->GetComponent<Collider>();
      ASSERT_NE(target, nullptr);
      const bool collectable = Aimable(*physics, reachable, target, item->transform().position() + Vec3(0, 0.05f, 0));
      EXPECT_TRUE(collectable) << mode.modeName << ": " << item->gameObject().path()
                               << " cannot be reached and aimed at";
    }
  }
}

// No building has an opening to the void: from every reachable place (on a
// half-unit grid), a sprint jump in each of eight directions, carried on
// for a while after landing, leaves the player inside the building, under
// its ceiling and over its floor.
// The eye keeps the capsule's skin and radius between itself and any wall,
// floor or ceiling the capsule touches, standing or crouched; the corners of
// its near plane (at the widest screen the game supports, 21:9) must stay
// closer than that, or pressing against a wall or jumping into a ceiling
// would cut into the view.
TEST_F(LevelContent, TheNearPlaneStaysInsideTheCapsule) {
  GameObject* player = rt.Find("Player");
  ASSERT_NE(player, nullptr);
  auto* cc = player->GetComponent<CharacterController>();
  auto* pc = player->GetComponent<PlayerController>();
  GameObject* eye = player->Find("Camera");
  ASSERT_TRUE(cc && pc && eye);
  auto* camera = eye->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  const float halfHeight = std::tan(glm::radians(camera->fieldOfView / 2));
  const float halfWidth = halfHeight * 21.0f / 9.0f;
  const float corner = camera->nearClipPlane * std::sqrt(1 + halfHeight * halfHeight + halfWidth * halfWidth);
  const float eyeY = eye->transform().localPosition().y;
  for (float height : {cc->height, pc->crouchHeight}) {
    // Crouching lowers the eye by half the height given up.
    const float eyeHere = eyeY - 0.5f * (cc->height - height);
    const float above = height / 2 - eyeHere + cc->skinWidth;
    const float aside = cc->radius + cc->skinWidth;
    EXPECT_LT(corner, above) << "capsule height " << height;
    EXPECT_LT(corner, aside) << "capsule height " << height;
  }
}

// The menu writes the number of its mode buttons as the bound the level
// upgrade unlocks modes up to; it must be the number of modes the level
// scene can build, or progress stops short of the last mode or runs past it.
TEST_F(LevelContent, TheMenuOffersEveryModeOfTheLevel) {
  Runtime menu;
  std::string error;
  ASSERT_TRUE(menu.LoadSceneNow("Menu", &error)) << error;
  ASSERT_EQ(menu.FindAll<MenuManager>().size(), 1u);
  menu.Frame(1 / 60.0f);  // the menu opens
  EXPECT_EQ(DB::TotalModes(), int(gm->modes.size()));
}

// Every doorway (where a wall has a lintel) stays clear from the floor up to
// the lintel, for half a metre on both sides of the wall: no picture, plant,
// shelf or other furniture, solid or not, hangs or stands in the way. Doors
// belong there.
TEST_F(LevelContent, DecorationsKeepDoorwaysClear) {
  for (ModeData& mode : gm->modes) {
    std::vector<GameObject*> all;
    Descendants(*mode.environment, all);
    std::vector<std::pair<GameObject*, Box3>> doorways;
    for (GameObject* o : all) {
      if (o->name().find("_lintel") == std::string::npos) continue;
      Box3 lintel = MeshBounds(*o), way = lintel;
      const bool alongX = lintel.max.x - lintel.min.x > lintel.max.z - lintel.min.z;
      (alongX ? way.min.z : way.min.x) -= 0.5f;
      (alongX ? way.max.z : way.max.x) += 0.5f;
      (alongX ? way.min.x : way.min.z) += 0.05f;
      (alongX ? way.max.x : way.max.z) -= 0.05f;
      way.min.y = 0.05f;  // rugs lie flat on the floor
      way.max.y = lintel.min.y;
      doorways.emplace_back(o, way);
    }
    EXPECT_GT(doorways.size(), 4u) << mode.modeName;
    for (const char* group : {"Shell", "Furniture"}) {
      std::vector<GameObject*> decorations;
      Descendants(*mode.environment->Find(group), decorations);
      for (GameObject* o : decorations) {
        // The building's own walls, floors and lintels make the doorways.
        if (o->name().rfind("Wall", 0) == 0 || o->name().rfind("Outer", 0) == 0 ||
            o->name().rfind("Floor_", 0) == 0 || o->name() == "Ceiling")
          continue;
        if (!o->GetComponent<MeshRenderer>() || InsideADoor(*o)) continue;
        const Box3 b = MeshBounds(*o);
        for (const auto& [lintel, way] : doorways)
          if (b.Overlaps(way))
            ADD_FAILURE() << mode.modeName << ": " << o->path() << " stands in the doorway under " << lintel->path();
      }
    }
  }
}

// Loot stands on furniture or the floor, never inside it: the base of every
// loot placement of every group is clear of solid things.
TEST_F(LevelContent, NoLootLiesInsideFurniture) {
  for (ModeData& mode : gm->modes) {
    Only(mode);
    int checked = 0;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true)) {
      const Vec3 base = item->transform().position() + Vec3(0, 0.06f, 0);
      for (Collider* c : physics->OverlapSphere(base, 0.05f, kSolids, false))
        ADD_FAILURE() << mode.modeName << ": " << item->gameObject().path() << " lies inside "
                      << c->gameObject().path();
      ++checked;
    }
    EXPECT_GT(checked, 10) << mode.modeName;
  }
}

// Whatever looks like a door (the front doors, the vault's, the doors that
// open) stops the player: it or a part of it has a solid collider.
TEST_F(LevelContent, EveryDoorIsSolid) {
  for (ModeData& mode : gm->modes) {
    std::vector<GameObject*> all;
    Descendants(*mode.environment, all);
    int doors = 0;
    for (GameObject* o : all) {
      if (!NamedLikeADoor(*o) || (o->parent() && InsideADoor(*o->parent()))) continue;
      ++doors;
      bool solid = false;
      for (Collider* c : o->GetComponentsInChildren<Collider>(true)) solid = solid || !c->isTrigger;
      EXPECT_TRUE(solid) << mode.modeName << ": " << o->path() << " has no solid collider";
    }
    EXPECT_GE(doors, 1) << mode.modeName;
  }
}

// The cheapest win of each progression, counted in pickups: the fewest
// ordinary loot items that reach the target even at their best values.
// Easy takes a few finds, each level more, and Expert close to half the
// building. (Golden loot, paid for with an ad, is left out.)
TEST_F(LevelContent, EveryProgressionNeedsSeveralPickups) {
  for (ModeData& mode : gm->modes) {
    std::vector<int> best;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true))
      if (!item->isGoldenItem) best.push_back(item->maxValue - 1);  // the draw excludes maxValue
    std::sort(best.rbegin(), best.rend());
    auto fewest = [&](int target) {
      int sum = 0;
      for (size_t k = 0; k < best.size(); ++k)
        if ((sum += best[k]) >= target) return int(k + 1);
      return int(best.size()) + 1;  // out of reach
    };
    std::string table;
    int previous = 0;
    for (const ModeProgression& p : mode.progressions) {
      const int n = fewest(p.targetCash);
      table += " " + p.progressionName + " " + std::to_string(n);
      EXPECT_GT(n, previous) << mode.modeName << " " << p.progressionName << ": no more work than the level before";
      previous = n;
    }
    SCOPED_TRACE(mode.modeName + ", pickups of the cheapest win:" + table);
    ASSERT_FALSE(mode.progressions.empty());
    EXPECT_GE(fewest(mode.progressions.front().targetCash), 3) << "Easy is won by one or two finds";
    EXPECT_GE(10 * fewest(mode.progressions.back().targetCash), 4 * int(best.size()))
        << "Expert takes less than four tenths of the loot";
  }
}

// Guards are bodies the player bumps into, not ghosts the camera ends up
// inside: every guard a progression switches on has a solid collider.
TEST_F(LevelContent, EveryGuardHasASolidBody) {
  for (ModeData& mode : gm->modes) {
    int guards = 0;
    for (const ModeProgression& p : mode.progressions)
      for (const auto& guard : p.activeGuards) {
        ASSERT_TRUE(guard) << mode.modeName << " " << p.progressionName << ": a listed guard is missing";
        ++guards;
        bool solid = false;
        for (Collider* c : guard->GetComponentsInChildren<Collider>(true)) solid = solid || !c->isTrigger;
        EXPECT_TRUE(solid) << mode.modeName << " " << p.progressionName << ": " << guard->path()
                           << " has no solid body";
      }
    EXPECT_GT(guards, 0) << mode.modeName;
  }
}

class SprintJumps : public LevelContent, public ::testing::WithParamInterface<int> {};

TEST_P(SprintJumps, NoSprintJumpLeavesTheBuilding) {
  GameObject* player = rt.Find("Player");
  ASSERT_NE(player, nullptr);
  auto* cc = player->GetComponent<CharacterController>();
  auto* pc = player->GetComponent<PlayerController>();
  ASSERT_TRUE(cc && pc);
  rt.time().deltaTime = 0.02f;
  constexpr int kAfterLanding = 8, kMostSteps = 60;
  ASSERT_LT(size_t(GetParam()), gm->modes.size());
  {
    ModeData& mode = gm->modes[size_t(GetParam())];
    GameObject* roof = mode.environment->Find("Shell/Ceiling");
    ASSERT_NE(roof, nullptr) << mode.modeName;
    const Vec3 mid = roof->transform().position(), size = roof->transform().localScale();
    const float ceilingUnderside = mid.y - size.y / 2;
    auto inside = [&](Vec3 p) {
      return std::abs(p.x - mid.x) < size.x / 2 && std::abs(p.z - mid.z) < size.z / 2 && p.y > 0 &&
             p.y + cc->height / 2 < ceilingUnderside;
    };
    int jumps = 0;
    for (const Vec3& from : ReachableFloor(mode)) {
      // Every other cell of the grid both ways.
      if (std::lround(from.x / kCell) % 2 != 0 || std::lround(from.z / kCell) % 2 != 0) continue;
      for (int d = 0; d < 8; ++d) {
        const float yaw = glm::radians(45.0f * float(d));
        const Vec3 dir(std::sin(yaw), 0, -std::cos(yaw));
        player->transform().SetPosition(from);
        physics->Sync(*cc);
        cc->Move(PlayerController::StepMotion(dir, pc->sprintSpeed, true, true, 0.02f));
        int grounded = 0;
        for (int step = 0; step < kMostSteps && grounded < kAfterLanding; ++step) {
          const bool onGround = cc->isGrounded();
          cc->Move(PlayerController::StepMotion(dir, pc->sprintSpeed, false, onGround, 0.02f));
          grounded += onGround ? 1 : 0;
        }
        ++jumps;
        const Vec3 end = player->transform().position();
        if (!inside(end))
          ADD_FAILURE() << mode.modeName << ": a sprint jump from (" << from.x << ", " << from.z << ") heading "
                        << 45 * d << " degrees ends outside the building at (" << end.x << ", " << end.y << ", "
                        << end.z << ")";
      }
    }
    EXPECT_GT(jumps, 800) << mode.modeName;
  }
}

INSTANTIATE_TEST_SUITE_P(Buildings, SprintJumps, ::testing::Values(0, 1, 2));

// Plays each building as a player without rewarded ads would: take every
// tool in reach, open every lock in reach that a held tool (or holding
// interact) opens, let the opened furniture move, and go round again. Every
// lock must open this way, and then everything it kept must be in reach.
TEST_F(LevelContent, EveryLockOpensWithToolsFoundInTheBuilding) {
  constexpr float kEye = 0.65f;
  for (ModeData& mode : gm->modes) {
    std::vector<Vec3> eyes = ReachableFloor(mode);
    for (Vec3& p : eyes) p.y += kEye;
    // Only the building moves: no level set-up, no player, no HUD.
    for (const auto& root : rt.roots())
      if (root.get() != mode.environment.get()) root->SetActive(false);
    GameObject& building = *mode.environment;
    auto toolLocks = building.GetComponentsInChildren<LockRequireItem>(true);
    auto timedLocks = building.GetComponentsInChildren<LockTimedItem>(true);
    auto tools = building.GetComponentsInChildren<InventoryItem>(true);
    EXPECT_GE(toolLocks.size(), 4u) << mode.modeName;
    std::set<int> kinds;
    for (InventoryItem* t : tools) kinds.insert(int(t->type));
    EXPECT_EQ(kinds.size(), 4u) << mode.modeName << ": every kind of tool lies somewhere";
    int hidden = 0;
    for (InventoryItem* t : tools) hidden += LockedAway(t->gameObject(), building);
    EXPECT_GE(hidden, 1) << mode.modeName << ": some tool is not in plain sight";

    std::map<ItemTypes, int> held;
    std::set<const Component*> used;
    for (bool progress = true; progress;) {
      progress = false;
      physics->SyncTransforms();
      for (InventoryItem* t : tools)
        if (!used.count(t) && Aimable(*physics, eyes, t->GetComponent<Collider>(), t->transform().position() + Vec3(0, 0.04f, 0))) {
          used.insert(t);
          ++held[t->type];
          progress = true;
        }
      for (LockRequireItem* lock : toolLocks) {
        if (used.count(lock) || held[lock->requireItem] == 0) continue;
        if (!Aimable(*physics, eyes, lock->GetComponent<Collider>(), lock->transform().position())) continue;
        used.insert(lock);
        --held[lock->requireItem];
        lock->GetComponent<Collider>()->SetEnabled(false);
        lock->onUnlockEvent.Invoke();
        progress = true;
      }
      for (LockTimedItem* lock : timedLocks) {
        if (used.count(lock)) continue;
        if (!Aimable(*physics, eyes, lock->GetComponent<Collider>(), lock->transform().position())) continue;
        used.insert(lock);
        lock->GetComponent<Collider>()->SetEnabled(false);
        lock->onUnlockEvent.Invoke();
        progress = true;
      }
      if (progress)
        for (int i = 0; i < 100; ++i) rt.Frame(0.02f);  // the doors, drawers and hoods open
    }
    for (LockRequireItem* lock : toolLocks)
      EXPECT_TRUE(used.count(lock)) << mode.modeName << ": " << lock->gameObject().path()
                                    << " cannot be opened with the tools the building holds";
    for (LockTimedItem* lock : timedLocks)
      EXPECT_TRUE(used.count(lock)) << mode.modeName << ": " << lock->gameObject().path() << " cannot be reached";
    int kept = 0;
    for (CashItem* item : building.GetComponentsInChildren<CashItem>(true)) {
      if (!LockedAway(item->gameObject(), building)) continue;
      ++kept;
      EXPECT_TRUE(Aimable(*physics, eyes, item->GetComponent<Collider>(), item->transform().position() + Vec3(0, 0.05f, 0)))
          << mode.modeName << ": " << item->gameObject().path() << " cannot be had once its lock is open";
    }
    EXPECT_GE(kept, 4) << mode.modeName << ": locks guard loot";
  }
}

}  // namespace
}  // namespace lf
