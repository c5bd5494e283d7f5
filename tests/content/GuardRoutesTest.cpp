// Checks of the guards each progression switches on: their rounds can be
// walked on the navigation mesh, and a player who has just arrived at the
// start point is not in view from any place on any round.
#include <gtest/gtest.h>

#include "guards/EnemyAI.h"
#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/GameLayers.h"

namespace lf {
namespace {

using namespace platform;

class GuardRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    store = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(store.get());
    physics = &rt.Install(std::make_unique<Physics>(rt));
    nav = &rt.Install(std::make_unique<Navigation>());
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Level", &error)) << error;
    gm = GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // Only `mode`'s building in the world, and its navigation mesh baked.
  void Use(ModeData& mode) {
    for (ModeData& other : gm->modes) other.environment->SetActive(&other == &mode);
    physics->SyncTransforms();
    auto* surface = mode.environment->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr) << mode.modeName << " has no NavMeshSurface";
    ASSERT_TRUE(surface->Bake()) << mode.modeName;
  }

  static std::vector<Vec3> Stops(const EnemyAI& ai) {
    std::vector<Vec3> out;
    for (const auto& w : ai.waypoints)
      if (w) out.push_back(w->transform().position());
    return out;
  }

  std::unique_ptr<KeyValueStore> store;
  Runtime rt;
  Physics* physics = nullptr;
  Navigation* nav = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(GuardRoutes, EveryRoundCanBeWalked) {
  for (ModeData& mode : gm->modes) {
    Use(mode);
    for (const ModeProgression& p : mode.progressions) {
      EXPECT_FALSE(p.activeGuards.empty()) << mode.modeName << " " << p.progressionName << " has no guards";
      for (const auto& g : p.activeGuards) {
        ASSERT_TRUE(g) << mode.modeName << " " << p.progressionName << ": a guard entry is empty";
        const EnemyAI* ai = g->GetComponent<EnemyAI>();
        ASSERT_NE(ai, nullptr) << g->path();
        std::vector<Vec3> stops = Stops(*ai);
        ASSERT_EQ(stops.size(), ai->waypoints.size()) << g->path() << ": a waypoint is missing";
        ASSERT_GE(stops.size(), 2u) << g->path() << ": a guard with fewer than two stops never patrols";
        std::vector<Vec3> corners;
        Vec3 from = g->transform().position();
        for (const Vec3& stop : stops) {
          // Each stop on the floor, where the guard can stand...
          Vec3 onMesh;
          ASSERT_TRUE(nav->NearestPoint(stop, &onMesh, {0.3f, 0.5f, 0.3f}))
              << g->path() << ": the stop at (" << stop.x << ", " << stop.z << ") is off the walkable floor";
          // ...and reached from the one before (the guard's own place first).
          ASSERT_TRUE(nav->FindPath(from, stop, corners)) << g->path();
          EXPECT_LT(glm::distance(corners.back(), onMesh), 0.1f)
              << g->path() << ": no way from (" << from.x << ", " << from.z << ") to (" << stop.x << ", " << stop.z
              << ")";
          from = stop;
        }
      }
    }
  }
}

// Walks each round along its navigation path in half-unit steps, looking
// ahead along the way, and at each stop also where it arrived from.
TEST_F(GuardRoutes, NoRoundLooksAtTheStartPoint) {
  const unsigned obstacles = (1u << Layer::Default) | (1u << GameLayer::Environment);
  for (ModeData& mode : gm->modes) {
    Use(mode);
    for (const ModeProgression& p : mode.progressions) {
      const Vec3 player = p.playerStartPoint->transform().position();
      for (const auto& g : p.activeGuards) {
        const EnemyAI* ai = g->GetComponent<EnemyAI>();
        ASSERT_TRUE(ai && ai->eyes()) << g->path();
        const float eyeHeight = ai->eyes()->transform().position().y - g->transform().position().y;
        auto sees = [&](Vec3 feet, Vec3 facing) {
          facing.y = 0;
          if (glm::length(facing) < 1e-3f) return false;
          Vec3 eye = feet + Vec3(0, eyeHeight, 0);
          Vec3 to = player - eye;
          float d = glm::length(to);
          if (d > ai->viewDistance()) return false;
          float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(facing), to / d), -1.0f, 1.0f)));
          if (angle >= ai->viewAngle() * 0.5f) return false;
          return !physics->Raycast(eye, to / d, d, nullptr, obstacles);
        };
        std::vector<Vec3> stops = Stops(*ai);
        if (stops.empty()) continue;
        // The guard's first look, where it stands at the start.
        EXPECT_FALSE(sees(g->transform().position(), g->transform().forward()))
            << mode.modeName << " " << p.progressionName << ": " << g->path() << " sees the start point at once";
        Vec3 from = stops.back();
        for (const Vec3& stop : stops) {
          std::vector<Vec3> corners;
          ASSERT_TRUE(nav->FindPath(from, stop, corners));
          for (size_t i = 0; i + 1 < corners.size(); ++i) {
            Vec3 a = corners[i], b = corners[i + 1];
            float len = glm::distance(a, b);
            for (float t = 0; t <= len; t += 0.5f) {
              Vec3 at = a + (b - a) * (len > 0 ? t / len : 0.0f);
              EXPECT_FALSE(sees(at, b - a)) << mode.modeName << " " << p.progressionName << ": " << g->path()
                                            << " sees the start point from (" << at.x << ", " << at.z << ")";
            }
          }
          from = stop;
        }
      }
    }
  }
}

// A patient player takes loot while the guard is elsewhere on its round; loot
// that lies on a round (within reach of the guard's shoulder as it walks by)
// can only be had under its nose. Enough loot must lie off every round of
// the progression for its target.
TEST_F(GuardRoutes, EnoughLootLiesOffTheRounds) {
  constexpr float kClear = 1.0f;
  for (ModeData& mode : gm->modes) {
    Use(mode);
    const auto items = mode.environment->GetComponentsInChildren<CashItem>(true);
    for (const ModeProgression& p : mode.progressions) {
      std::vector<std::pair<Vec3, Vec3>> legs;
      for (const auto& g : p.activeGuards) {
        std::vector<Vec3> stops = Stops(*g->GetComponent<EnemyAI>());
        Vec3 from = stops.back();
        for (const Vec3& stop : stops) {
          std::vector<Vec3> corners;
          ASSERT_TRUE(nav->FindPath(from, stop, corners));
          for (size_t i = 0; i + 1 < corners.size(); ++i) legs.emplace_back(corners[i], corners[i + 1]);
          from = stop;
        }
      }
      auto offRounds = [&](Vec3 at) {
        const glm::vec2 q(at.x, at.z);
        for (const auto& [a, b] : legs) {
          glm::vec2 u(a.x, a.z), v(b.x, b.z);
          float len2 = glm::dot(v - u, v - u);
          float t = len2 > 0 ? std::clamp(glm::dot(q - u, v - u) / len2, 0.0f, 1.0f) : 0.0f;
          if (glm::distance(q, u + t * (v - u)) < kClear) return false;
        }
        return true;
      };
      int off = 0;
      std::string onRounds;
      for (CashItem* item : items)
        if (!item->isGoldenItem) {
          if (offRounds(item->transform().position())) off += item->minValue;
          else onRounds += " " + item->gameObject().path();
        }
      EXPECT_GE(off, p.targetCash) << mode.modeName << " " << p.progressionName
                                   << ": the loot off the guards' rounds is worth only " << off << "; on them:" << onRounds;
    }
  }
}

}  // namespace
}  // namespace lf
