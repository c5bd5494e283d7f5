// Checks of the level's doors and hiding spots: every hiding spot can be
// got into and out of with the interaction ray, and every door shuts its
// doorway when closed and clears it when open, on either side.
#include <gtest/gtest.h>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include <set>

#include "LevelScene.h"

#include "guards/CameraLed.h"
#include "guards/CameraLookout.h"
#include "guards/EnemyAI.h"
#include "guards/HidableItem.h"
#include "platform/physics/BoxCollider.h"
#include "items/DoorItem.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/CollectController.h"
#include "player/GameLayers.h"

namespace lf {
namespace {

using namespace platform;

class Fittings : public LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    if (HasFatalFailure()) return;
    auto rays = rt.FindAll<CollectController>();
    ASSERT_EQ(rays.size(), 1u);
    reach = rays.front()->rayRange;
    // The player is elsewhere while these rays are cast.
    rays.front()->gameObject().SetActive(false);
  }
  // What the interaction ray finds from `eye` along `direction`.
  GameObject* Aimed(Vec3 eye, Vec3 direction) {
    RaycastHit hit;
    if (!physics->Raycast(eye, direction, reach, &hit)) return nullptr;
    return &hit.collider->attachedObject();
  }

  float reach = 0;
};

// The eye above a hide point: the standing camera height, and lower for a
// crouching player, who stays crouched inside.
constexpr float kStandingEye = 0.65f, kCrouchingEye = 0.40f;

TEST_F(Fittings, EveryHidingSpotCanBeEnteredAndLeft) {
  const unsigned solids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
  for (ModeData& mode : gm->modes) {
    Only(mode);
    auto spots = mode.environment->GetComponentsInChildren<HidableItem>(true);
    EXPECT_GE(spots.size(), 2u) << mode.modeName << " has too few hiding spots";
    for (HidableItem* spot : spots) {
      const std::string where = mode.modeName + ": " + spot->gameObject().path();
      GameObject* stand = spot->standPoint();
      GameObject* crouch = spot->crouchPoint();
      ASSERT_TRUE(stand && crouch) << where << " lacks a hide point";
      // Out: from each hide point, looking the way the spot turns the player.
      const Vec3 facing = stand->transform().forward();
      struct Eye {
        const char* name;
        Vec3 at;
      };
      for (const Eye& e : {Eye{"standing", stand->transform().position() + Vec3(0, kStandingEye, 0)},
                           Eye{"crouching", crouch->transform().position() + Vec3(0, kCrouchingEye, 0)}})
        EXPECT_EQ(Aimed(e.at, facing), &spot->gameObject()) << where << ": no way out " << e.name;
      // In: a player standing a step in front of it aims at it.
      Vec3 front = spot->transform().position() + facing * 1.0f;
      front.y = 1.08f;
      EXPECT_TRUE(physics->CapsulePenetrations(front, 0.4f, 2.0f, nullptr, solids).empty())
          << where << ": no room to stand in front";
      const Vec3 eye = front + Vec3(0, kStandingEye, 0);
      const Vec3 face = spot->transform().position() + Vec3(0, 1.2f, 0);
      EXPECT_EQ(Aimed(eye, glm::normalize(face - eye)), &spot->gameObject()) << where << ": cannot be aimed at";
    }
  }
}

// A ray across the doorway at waist height through the door's middle: a
// closed door stops it; open to either side, the door is out of the way.
TEST_F(Fittings, EveryDoorShutsItsDoorwayAndClearsItWhenOpen) {
  for (ModeData& mode : gm->modes) {
    Only(mode);
    auto doors = mode.environment->GetComponentsInChildren<DoorItem>(true);
    EXPECT_GE(doors.size(), 3u) << mode.modeName << " has too few doors";
    for (DoorItem* door : doors) {
      const std::string where = mode.modeName + ": " + door->gameObject().path();
      Transform& t = door->transform();
      Collider* collider = door->GetComponent<Collider>();
      ASSERT_NE(collider, nullptr) << where;
      ASSERT_FALSE(door->isOpened) << where << " starts open";
      // Closed pose; the middle of the panel and the way through it.
      const Vec3 middle = t.TransformPoint(collider->shape().center) * Vec3(1, 0, 1) + Vec3(0, 1.0f, 0);
      const Vec3 through = door->useSlide ? t.forward() : t.right();
      const Vec3 from = middle - through * 1.0f;
      EXPECT_EQ(Aimed(from, through), &door->gameObject()) << where << " does not shut its doorway";
      std::vector<std::pair<const char*, Vec3>> opens;
      if (door->useSlide) {
        t.SetLocalPosition(door->openEndPosition);
        opens.push_back({"open", {}});
      } else {
        opens = {{"open to the front", door->openRotationFront}, {"open to the back", door->openRotationBack}};
      }
      for (const auto& [name, pose] : opens) {
        if (!door->useSlide) t.SetLocalEulerAngles(pose);
        physics->SyncTransforms();
        RaycastHit hit;
        const bool blocked = physics->Raycast(from, through, 2.0f, &hit);
        EXPECT_FALSE(blocked) << where << " " << name << ": the way is blocked by "
                              << (blocked ? hit.collider->gameObject().path() : "");
      }
      if (door->useSlide) t.SetLocalPosition(door->closeEndPosition);
      else t.SetLocalEulerAngles(door->closeRotation);
    }
  }
}

// Each progression's cameras send that progression's guards, watch a
// stretch of floor inside the building that the start point is not on, and
// show their lamp for their own lookout.
TEST_F(Fittings, EveryCameraWatchesTheFloorAwayFromTheStartAndCallsItsGuards) {
  for (ModeData& mode : gm->modes) {
    Only(mode);
    for (const ModeProgression& p : mode.progressions) {
      const std::string where = mode.modeName + " " + p.progressionName;
      std::set<EnemyAI*> onDuty;
      for (const auto& g : p.activeGuards)
        if (g) onDuty.insert(g->GetComponent<EnemyAI>());
      for (const auto& cam : p.activeSecurityCams) {
        ASSERT_TRUE(cam) << where;
        CameraLookout* lookout = cam->GetComponentInChildren<CameraLookout>(true);
        ASSERT_NE(lookout, nullptr) << where << ": " << cam->path() << " has no lookout";
        std::set<EnemyAI*> called;
        for (const auto& g : lookout->guards()) called.insert(g.get());
        EXPECT_EQ(called, onDuty) << where << ": " << cam->path() << " calls other guards than those on duty";
        auto* volume = lookout->GetComponent<BoxCollider>();
        ASSERT_TRUE(volume && volume->isTrigger) << where << ": " << cam->path() << " watches no volume";
        const Vec3 start = p.playerStartPoint->transform().position();
        const Vec3 local = lookout->transform().InverseTransformPoint(start) - volume->center;
        const Vec3 half = volume->size * 0.5f + Vec3(0.4f);  // the player's radius
        EXPECT_FALSE(std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
            << where << ": " << cam->path() << " watches the start point";
        EXPECT_TRUE(physics->Raycast(lookout->transform().position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1.0f))
            << where << ": " << cam->path() << " watches no floor";
        CameraLed* lamp = cam->GetComponentInChildren<CameraLed>(true);
        ASSERT_NE(lamp, nullptr) << where << ": " << cam->path() << " shows no camera";
        EXPECT_EQ(lamp->lookout.get(), lookout) << where;
        EXPECT_NE(lamp->led.get(), nullptr) << where;
      }
    }
  }
}

}  // namespace
}  // namespace lf
