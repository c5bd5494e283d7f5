#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "GuardFixture.h"
#include "guards/CameraLookout.h"
#include "guards/HidableItem.h"
#include "guards/SecurityManager.h"
#include <fstream>
#include <nlohmann/json.hpp>

namespace lf::test {
namespace {

// The guard's room with the alarm controller, two cameras listing the
// guard (North watches around (-6, 0, -8), South around (-6, 0, 8)) and a
// wardrobe against the west wall.
class CamerasAndGuards : public GuardFixture {
 protected:
  static constexpr const char* kFittings = R"({"objects": [
    {"name": "Security", "components": [{"type": "SecurityManager"}]},
    {"name": "North", "position": [-6, 0, -8],
     "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
                    {"type": "CameraLookout", "alertGuards": ["Room/Guard"]}]},
    {"name": "South", "position": [-6, 0, 8],
     "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
                    {"type": "CameraLookout", "alertGuards": ["Room/Guard"]}]},
    {"name": "Wardrobe", "prefab": "Wardrobe", "position": [-8.9, 0, 0], "rotation": [0, 90, 0]}]})";

  // The room again, now with the fittings among its objects, so that the
  // cameras can name the guard.
  void SetUp() override {
    GuardFixture::SetUp();
    if (HasFatalFailure()) return;
    SecurityManager::ins.reset();
    std::ifstream in(LF_TEST_DIR "/guards/GuardRoom.json");
    nlohmann::json room = nlohmann::json::parse(in);
    const nlohmann::json fittings = nlohmann::json::parse(kFittings);
    for (const auto& o : fittings["objects"]) room["objects"].push_back(o);
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("GuardRoomWithFittings", room.dump(), &error)) << error;
    Frames(1);
    guardObject = rt.Find("Room/Guard");
    ai = guardObject->GetComponent<EnemyAI>();
    sm = guardObject->GetComponent<StateManager>();
    player = GameManager::ins->playerController.get();
    ui = UIManager::ins.get();
    ASSERT_TRUE(ai && sm && player && ui);
    for (const char* name : {"North", "South", "Wardrobe"}) ASSERT_NE(rt.Find(name), nullptr) << name;
    north = rt.Find("North")->GetComponent<CameraLookout>();
    south = rt.Find("South")->GetComponent<CameraLookout>();
    wardrobe = rt.Find("Wardrobe")->GetComponent<HidableItem>();
    HidePlayerAway();
    Frames(2);
  }
  // The player walks into a camera's volume and out again.
  void Cross(CameraLookout* camera) {
    PlacePlayer(camera->transform().position() + Vec3(0, 1.08f, 0));
    Frames(2);
    HidePlayerAway();
    Frames(1);
  }
  Vec3 Spot(CameraLookout* camera) const { return camera->transform().position(); }

  CameraLookout* north = nullptr;
  CameraLookout* south = nullptr;
  HidableItem* wardrobe = nullptr;
};

TEST_F(CamerasAndGuards, AnAlarmPullsAChasingGuardToTheSpot) {
  PlacePlayer({0, 1.08f, -2});
  sm->SwitchState(sm->chaseState);
  ASSERT_TRUE(ai->isChasing);
  Cross(north);
  EXPECT_EQ(sm->current(), &sm->camAlarmState);
  EXPECT_FALSE(ai->isChasing);
  EXPECT_EQ(ai->target, Spot(north));
  int frames = 0;
  while (sm->current() == &sm->camAlarmState && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(sm->current(), &sm->idleState) << "still running after " << frames << " frames";
  EXPECT_LE(glm::distance(guardObject->transform().position(), Spot(north)), 1.5f);
}

TEST_F(CamerasAndGuards, AGuardListedByTwoCamerasStepsItsIndexBackTwice) {
  ai->waypointIndex = 2;
  Cross(north);
  EXPECT_EQ(ai->waypointIndex, 2) << "leaving idle steps nothing back";
  Cross(south);
  EXPECT_EQ(SecurityManager::ins->detector(), south);
  EXPECT_EQ(ai->waypointIndex, 1);
  EXPECT_EQ(ai->target, Spot(south));
  for (int i = 0; i < 600 && sm->current() == &sm->camAlarmState; ++i) Frames(1);
  EXPECT_EQ(sm->current(), &sm->idleState);
  EXPECT_EQ(ai->waypointIndex, 0);
}

// Hiding in the wardrobe for real: the chase ends, and a guard walking
// into the spot's front finds no player to touch.
TEST_F(CamerasAndGuards, HidingInTheWardrobeEndsAChaseAndStopsContact) {
  PlacePlayer({-7.5f, 1.08f, 0});
  player->transform().SetRotation(QuatFromEuler({0, 270, 0}));  // facing the wardrobe
  PlaceGuard({-2, 0, 0}, 270);
  sm->SwitchState(sm->chaseState);
  wardrobe->Interact();
  ASSERT_TRUE(player->isHiding);
  Frames(1);
  EXPECT_EQ(sm->current(), &sm->patrolState);
  // The guard comes right up to the player's hiding place.
  const Vec3 inside = player->transform().position();
  PlaceGuard(inside - Vec3(0, 1.08f, 0), 270);
  Frames(5);
  EXPECT_NE(sm->current(), &sm->chaseState) << "touching a hidden player started a chase";
  EXPECT_FALSE(ai->isChasing);
}

}  // namespace
}  // namespace lf::test
