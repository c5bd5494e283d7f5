// Checks of the level scene's data that play depends on: every start point
// leaves room for the player, and every progression's target can be
// reached with the loot of its mode.
#include <gtest/gtest.h>

#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/GameLayers.h"

#include <map>
#include <queue>

namespace lf {
namespace {

using namespace platform;

class LevelContent : public ::testing::Test {
 protected:
  void SetUp() override {
    store = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(store.get());
    physics = &rt.Install(std::make_unique<Physics>(rt));
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Level", &error)) << error;
    gm = GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->modes.size(), 3u);
  }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  std::unique_ptr<KeyValueStore> store;
  Runtime rt;
  Physics* physics = nullptr;
  GameManager* gm = nullptr;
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
  const unsigned solids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
  constexpr float kStep = 0.25f, kRadius = 0.4f, kHeight = 2.0f, kCentre = 1.08f, kEye = 0.65f, kReach = 2.9f;
  for (ModeData& mode : gm->modes) {
    for (ModeData& other : gm->modes) other.environment->SetActive(&other == &mode);
    physics->SyncTransforms();
    auto free = [&](int i, int k) {
      Vec3 c(float(i) * kStep, kCentre, float(k) * kStep);
      // The outer walls are closed, so the fill cannot leave the building.
      return physics->CapsulePenetrations(c, kRadius, kHeight, nullptr, solids).empty();
    };
    // Flood fill from the first start point.
    Vec3 start = mode.progressions.front().playerStartPoint->transform().position();
    std::pair<int, int> s0{int(std::lround(start.x / kStep)), int(std::lround(start.z / kStep))};
    std::map<std::pair<int, int>, bool> seen{{s0, true}};
    std::vector<Vec3> reachable;
    std::queue<std::pair<int, int>> open;
    open.push(s0);
    while (!open.empty() && reachable.size() < 20000) {
      auto [i, k] = open.front();
      open.pop();
      reachable.push_back(Vec3(float(i) * kStep, kCentre + kEye, float(k) * kStep));
      for (auto [di, dk] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        std::pair<int, int> n{i + di, k + dk};
        if (seen.count(n)) continue;
        seen[n] = true;
        if (free(n.first, n.second)) open.push(n);
      }
    }
    ASSERT_GT(reachable.size(), 100u) << mode.modeName << ": the start point is boxed in";

    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true)) {
      Collider* target = item->GetComponent<Collider>();
      ASSERT_NE(target, nullptr);
      Vec3 aim = item->transform().position() + Vec3(0, 0.05f, 0);
      bool collectable = false;
      for (const Vec3& eye : reachable) {
        Vec3 to = aim - eye;
        float d = glm::length(to);
        if (d > kReach) continue;
        RaycastHit hit;
        if (physics->Raycast(eye, to / d, kReach, &hit) && hit.collider == target) {
          collectable = true;
          break;
        }
      }
      EXPECT_TRUE(collectable) << mode.modeName << ": " << item->gameObject().path()
                               << " cannot be reached and aimed at";
    }
  }
}

}  // namespace
}  // namespace lf
