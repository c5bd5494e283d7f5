#include <gtest/gtest.h>

#include "items/DoorFixture.h"
#include "platform/core/Log.h"

namespace lf::test {
namespace {

class Door : public DoorFixture {};

std::string Str(Vec3 v) { return Format("({}, {}, {})", v.x, v.y, v.z); }

// For each facing of the door: open from the front, close, open from the
// back, close. Every motion must end exactly on its pose.
TEST_F(Door, EverySwingEndsExactlyOnItsPose) {
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(Format("door yaw {}", yaw));
    DoorItem* door = SwingDoor({0, 0, -3}, yaw);
    Frames(1);
    const Vec3 right = door->transform().right();
    for (bool front : {true, false}) {
      player->transform().SetPosition(door->transform().position() + right * (front ? 2.0f : -2.0f) + Vec3(0, 1.08f, 0));
      door->Interact();
      EXPECT_TRUE(door->isOpened);
      ASSERT_TRUE(RunMotion(door)) << "opening never ended, at " << Str(door->transform().localEulerAngles());
      const Vec3 open = front ? door->openRotationFront : door->openRotationBack;
      EXPECT_EQ(door->transform().localEulerAngles(), open) << Str(door->transform().localEulerAngles());
      EXPECT_EQ(door->targetPoint, open);

      door->Interact();
      EXPECT_FALSE(door->isOpened);
      ASSERT_TRUE(RunMotion(door)) << "closing never ended, at " << Str(door->transform().localEulerAngles());
      EXPECT_EQ(door->transform().localEulerAngles(), door->closeRotation);
      EXPECT_FLOAT_EQ(door->doorElapsedTime, 0);
    }
    rt.Destroy(&door->gameObject());
    Frames(1);
  }
}

TEST_F(Door, ADoorThatStartsOpenClosesAndOpensAgain) {
  DoorItem* door = SwingDoor({0, 0, -3}, 270);
  door->isOpened = true;
  door->transform().SetLocalEulerAngles(door->openRotationFront);
  Frames(1);
  door->Interact();
  EXPECT_FALSE(door->isOpened);
  ASSERT_TRUE(RunMotion(door));
  EXPECT_EQ(door->transform().localEulerAngles(), door->closeRotation);
  EXPECT_EQ(PlaysOf("door_close"), 1);
  EXPECT_EQ(PlaysOf("door_open"), 0);
  door->Interact();
  EXPECT_TRUE(door->isOpened);
  ASSERT_TRUE(RunMotion(door));
  EXPECT_EQ(PlaysOf("door_open"), 1);
}

// The player stands on the side local +x points to (front) or the other
// (back, which also takes a player exactly in the door's plane).
TEST_F(Door, TheSwingSideFollowsThePlayer) {
  struct Case {
    Vec3 playerOffset;  // from the hinge, in world units, door at yaw 90
    bool front;
  };
  // At yaw 90 the door's right (+x) is world +z; straight above the hinge
  // the player is on neither side, which counts as the back.
  const Case cases[] = {{{0, 0, 2}, true}, {{0, 0, -2}, false}, {{1, 0, 0.5f}, true}, {{0, 2, 0}, false}};
  DoorItem* door = SwingDoor({0, 0, -5}, 90);
  Frames(1);
  for (const Case& c : cases) {
    player->transform().SetPosition(door->transform().position() + c.playerOffset);
    door->Interact();
    EXPECT_EQ(door->targetPoint, c.front ? door->openRotationFront : door->openRotationBack) << Str(c.playerOffset);
    ASSERT_TRUE(RunMotion(door));
    door->Interact();
    EXPECT_EQ(door->targetPoint, door->closeRotation);
    ASSERT_TRUE(RunMotion(door));
  }
}

TEST_F(Door, SoundsPlayOncePerMotion) {
  struct Case {
    const char* name;
    bool slide;
  };
  for (Case c : {Case{"slide", true}, Case{"swing", false}}) {
    SCOPED_TRACE(c.name);
    audio.Clear();
    DoorItem* door = c.slide ? SlideDoor({0, 1.05f, -3}, {1.4f, 1.05f, -3}) : SwingDoor({0, 0, -3}, 0);
    Frames(1);
    for (int cycle = 1; cycle <= 3; ++cycle) {
      door->Interact();
      EXPECT_EQ(PlaysOf("door_open"), cycle);
      ASSERT_TRUE(RunMotion(door));
      EXPECT_EQ(PlaysOf("door_close"), cycle - 1) << "an opening played the close sound";
      door->Interact();
      EXPECT_EQ(PlaysOf("door_open"), cycle) << "a closing played the open sound";
      ASSERT_TRUE(RunMotion(door));
      EXPECT_EQ(PlaysOf("door_close"), cycle);
    }
    rt.Destroy(&door->gameObject());
    Frames(1);
  }
}

// The close sound comes when the door is within closeSoundDistance of
// closed, not at the start of the closing.
TEST_F(Door, TheCloseSoundPlaysNearTheEndOfAClosing) {
  DoorItem* door = SlideDoor({0, 1.05f, -3}, {1.4f, 1.05f, -3});
  door->closeSoundDistance = 0.2f;
  Frames(1);
  door->Interact();
  ASSERT_TRUE(RunMotion(door));
  door->Interact();
  float atSound = -1;
  for (int i = 0; i < 60 && door->startMoving; ++i) {
    Frames(1);
    if (atSound < 0 && PlaysOf("door_close") == 1) atSound = door->transform().localPosition().x;
  }
  ASSERT_GE(atSound, 0) << "no close sound";
  EXPECT_LE(atSound, 0.2f + 1e-5f);
  EXPECT_EQ(PlaysOf("door_close"), 1);
}

// Held on the door, the button toggles it in the first frame in which no
// motion runs, and never while one does.
TEST_F(Door, AHeldInteractTogglesOncePerMotion) {
  // A sliding door that stays under the crosshair when open.
  DoorItem* door = SlideDoor({0, 1.7f, -2}, {0.5f, 1.7f, -2}, 0.5f);
  Settle();
  input.SetButton("Interact", true);
  int toggles = 0;
  for (int i = 0; i < 90; ++i) {
    const bool movingBefore = door->startMoving, openBefore = door->isOpened;
    Frames(1);
    const bool toggled = door->isOpened != openBefore;
    EXPECT_EQ(toggled, !movingBefore) << "frame " << i << (movingBefore ? ": toggled mid-motion" : ": no toggle");
    toggles += toggled;
  }
  // Motions of at most 0.5 s in 1.8 s.
  EXPECT_GE(toggles, 4);
  EXPECT_LE(toggles, 5);
}

// What a guard does each frame in front of a door: use it when not open.
TEST_F(Door, AGuardCallingAClosingDoorOpensItOnlyOnceClosed) {
  DoorItem* door = SwingDoor({0, 0, -3}, 0);
  Frames(1);
  door->Interact();
  ASSERT_TRUE(RunMotion(door));
  door->Interact();  // closing
  int opensWhileClosing = 0;
  for (int i = 0; i < 60 && door->startMoving; ++i) {
    if (!door->isOpened) door->Interact();
    if (door->isOpened) ++opensWhileClosing;
    Frames(1);
  }
  EXPECT_EQ(opensWhileClosing, 0);
  EXPECT_EQ(door->transform().localEulerAngles(), door->closeRotation);
  if (!door->isOpened) door->Interact();
  EXPECT_TRUE(door->isOpened);
  EXPECT_TRUE(door->startMoving);
}

// The collider is on the door's object: closed it stops the interaction
// ray and the player, open it stops neither.
TEST_F(Door, TheColliderMovesWithTheDoor) {
  DoorItem* door = SwingDoor({-0.75f, 0, -2}, 90);  // the panel spans x -0.75..0.75 at z -2
  Settle();
  EXPECT_EQ(collector->interactiveObject.get(), door) << "the ray does not find the closed door";
  for (int i = 0; i < 30; ++i) {
    cc->Move({0, 0, -0.1f});
    Frames(1);
  }
  EXPECT_GT(player->transform().position().z, -2.0f + 0.3f) << "walked through the closed door";

  player->transform().SetPosition({0, 1.08f, 0});
  door->Interact();
  ASSERT_TRUE(RunMotion(door));
  Frames(1);
  EXPECT_EQ(collector->interactiveObject.get(), nullptr) << "the ray still hits the open door";
  for (int i = 0; i < 40; ++i) {
    cc->Move({0, 0, -0.1f});
    Frames(1);
  }
  EXPECT_LT(player->transform().position().z, -3.0f) << "the open door still blocks the doorway";
}

TEST_F(Door, APoseOutsideTheReportedFormIsTakenInThatFormAndReported) {
  Log::Clear();
  DoorItem* door = SwingDoor({0, 0, -3}, 0);
  door->openRotationBack = {0, -90, 0};
  Frames(1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "openRotationBack"));
  EXPECT_EQ(door->openRotationBack, Vec3(0, 270, 0));
  player->transform().SetPosition({-2, 1.08f, -3});  // behind the door
  door->Interact();
  EXPECT_EQ(door->targetPoint, Vec3(0, 270, 0));
  EXPECT_TRUE(RunMotion(door)) << "a swing to -90 never ended";
}

TEST_F(Door, AZeroDurationMovesAtOnce) {
  DoorItem* door = SlideDoor({0, 1.05f, -3}, {1.4f, 1.05f, -3}, 0);
  Frames(1);
  door->Interact();
  Frames(1);
  EXPECT_FALSE(door->startMoving);
  EXPECT_EQ(door->transform().localPosition(), door->openEndPosition);
}

}  // namespace
}  // namespace lf::test
