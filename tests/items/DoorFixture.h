#pragma once
// The player's small level with a level manager (doors find the player
// through it) and builders for doors: a swinging door hinged at its
// object's origin, its panel reaching along local -z, so that local +x is
// the panel's normal and the door's front; and a sliding door.
#include <cmath>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "items/DoorItem.h"
#include "levels/GameManager.h"
#include "player/PlayerFixture.h"

namespace lf::test {

class DoorFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    gm = AddGameManager();
  }

  static float Wrap(float deg) { return std::fmod(deg + 720.0f, 360.0f); }

  DoorItem* SwingDoor(Vec3 hinge, float yaw, float duration = 1) {
    GameObject* o = rt.CreateObject("SwingDoor");
    o->transform().SetPosition(hinge);
    auto* box = o->AddComponent<BoxCollider>();
    box->center = {0, 1.05f, -0.75f};
    box->size = {0.06f, 2.1f, 1.5f};
    auto* door = o->AddComponent<DoorItem>();
    door->closeRotation = {0, Wrap(yaw), 0};
    door->openRotationFront = {0, Wrap(yaw - 90), 0};
    door->openRotationBack = {0, Wrap(yaw + 90), 0};
    door->moveDuration = duration;
    door->openSound = Clip("door_open");
    door->closeSound = Clip("door_close");
    o->transform().SetLocalEulerAngles(door->closeRotation);
    return door;
  }

  DoorItem* SlideDoor(Vec3 closed, Vec3 open, float duration = 1) {
    GameObject* o = rt.CreateObject("SlideDoor");
    o->transform().SetLocalPosition(closed);
    o->AddComponent<BoxCollider>()->size = {1.5f, 2.1f, 0.06f};
    auto* door = o->AddComponent<DoorItem>();
    door->useSlide = true;
    door->closeEndPosition = closed;
    door->openEndPosition = open;
    door->moveDuration = duration;
    door->openSound = Clip("door_open");
    door->closeSound = Clip("door_close");
    return door;
  }

  // Runs frames until the door's motion ends; false when it did not end
  // within its duration and a few frames more.
  bool RunMotion(DoorItem* door) {
    const int limit = int(std::ceil(door->moveDuration / 0.02f)) + 3;
    for (int i = 0; i < limit && door->startMoving; ++i) Frames(1);
    return !door->startMoving;
  }

  GameManager* gm = nullptr;
};

}  // namespace lf::test
