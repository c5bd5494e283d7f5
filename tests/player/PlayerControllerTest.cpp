/*
 * Feeds scripted touch input to the player and checks movement, look, jumping, crouching,
 * footsteps and the tutorial against exact numbers. The tests first let the player settle on the
 * floor, then set axes or buttons and run frames of 0.02 s, so ten frames make 0.2 s and distances
 * turn into speeds. An axis keeps its value until it is set again, while a tap presses a button
 * for one frame. Some effects come a frame after their input, notably the jump and the crouch
 * blend, and the frame counts allow for that.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"
#include "platform/input/Joystick.h"

namespace lf::test {
namespace {

using Player = PlayerFixture;

struct SpeedCase {
  const char* name;
  bool sprint;
  bool crouch;
  bool stamina;
  float unitsPerSecond;
};

class Speeds : public PlayerFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, FullDeflectionOnTheGround) {
  const SpeedCase& c = GetParam();
  Settle();
  ui->playerHasStamina = c.stamina;
  // Crouch is a toggle, so one tap leaves the player crouched with the button up. Sprint counts
  // only while held.
  if (c.crouch) Tap("CrouchBtn");
  input.SetButton("SprintBtn", c.sprint);
  input.SetAxis("Joystick", {0, 1});
  Frames(30);  // the crouch blend settles
  const Vec3 before = player->transform().position();
  Frames(10);
  const Vec3 moved = player->transform().position() - before;
  // Ten frames are 0.2 s: walking at 3.5 covers 0.7 units. The height is dropped, so only the
  // ground speed is measured.
  EXPECT_NEAR(glm::length(Flat(moved)) / 0.2f, c.unitsPerSecond, 1e-3);
  EXPECT_NEAR(moved.z / 0.2f, -c.unitsPerSecond, 1e-3);  // forward is -z
  EXPECT_NEAR(glm::length(cc->velocity()), c.unitsPerSecond, 1e-3);
  EXPECT_TRUE(cc->isGrounded());
}

// Against the walking speed of 3.5, sprinting is 1.6 times as fast, crouching 0.6 and the crouched
// sprint 0.9. Without stamina a held sprint button gives 3.5, standing or crouched, while plain
// crouching stays at 2.1.
INSTANTIATE_TEST_SUITE_P(
    Table, Speeds,
    ::testing::Values(SpeedCase{"Walk", false, false, true, 3.5f}, SpeedCase{"Sprint", true, false, true, 5.6f},
                      SpeedCase{"Crouch", false, true, true, 2.1f},
                      SpeedCase{"CrouchedSprint", true, true, true, 3.15f},
                      SpeedCase{"SprintOutOfStamina", true, false, false, 3.5f},
                      SpeedCase{"CrouchedSprintOutOfStamina", true, true, false, 3.5f},
                      SpeedCase{"CrouchOutOfStamina", false, true, false, 2.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, PartialDeflectionWalksSlowerAndSidewaysIsRight) {
  Settle();
  // Half deflection gives half of 3.5. The player faces -z, so stick right is +x.
  input.SetAxis("Joystick", {0.5f, 0});
  Frames(5);
  const Vec3 before = player->transform().position();
  Frames(10);
  const Vec3 moved = player->transform().position() - before;
  EXPECT_NEAR(moved.x / 0.2f, 1.75f, 1e-3);
  EXPECT_NEAR(moved.z, 0, 1e-4);
}

TEST_F(Player, SprintWithTheJoystickReleasedRunsForwardWithFootsteps) {
  Settle();
  // Turned so that the player's forward differs from the world's -z. No stick is set: the sprint
  // button alone must do the moving.
  player->transform().RotateYaw(90);  // facing +x
  input.SetButton("SprintBtn", true);
  Frames(5);
  const Vec3 before = player->transform().position();
  Frames(10);
  const Vec3 moved = player->transform().position() - before;
  EXPECT_NEAR(moved.x / 0.2f, 5.6f, 1e-3);
  EXPECT_NEAR(moved.z, 0, 1e-3);
  EXPECT_GT(PlaysOf("footstep_right"), 0);
}

TEST_F(Player, PitchIsClampedYawIsNot) {
  Settle();
  input.SetAxis("Touchpad", {0, 100});
  // Two frames up and then a single one down: if the part beyond 60 were kept, one opposite frame
  // could not bring the pitch to -60.
  Frames(2);
  EXPECT_FLOAT_EQ(pc->rotation, 60);
  EXPECT_NEAR(camera->transform().forward().y, std::sin(glm::radians(60.0f)), 1e-4);  // looks up
  input.SetAxis("Touchpad", {0, -100});
  Frames(1);
  EXPECT_FLOAT_EQ(pc->rotation, -60);
  EXPECT_NEAR(camera->transform().forward().y, -std::sin(glm::radians(60.0f)), 1e-4);

  input.SetAxis("Touchpad", {2, 0});  // 30 degrees a frame
  // 450 degrees is a full turn and a quarter, which leaves the player facing +x.
  Frames(15);                         // 450 degrees
  EXPECT_NEAR(player->transform().forward().x, 1, 1e-3);
  EXPECT_FLOAT_EQ(pc->rotation, -60);
  // The camera keeps its pitch under the turning body.
  EXPECT_NEAR(camera->transform().localEulerAngles().x, 60, 1e-3);
}

TEST_F(Player, InTheAirSprintCrouchAndJumpChangeNothing) {
  Settle();
  Tap("CrouchBtn");
  EXPECT_TRUE(pc->isCrouching);
  EXPECT_EQ(PlaysOf("crouch"), 1);
  input.SetButton("SprintBtn", true);
  // Sprint and crouch are both on before take-off, so any change in the air would show.
  Frames(1);
  ASSERT_TRUE(pc->isSprinting);

  // Take off.
  Tap("JumpBtn");
  // The frame inside the tap only notes the jump; the capsule leaves the ground in this one.
  Frames(1);
  ASSERT_FALSE(cc->isGrounded());
  input.SetButton("SprintBtn", false);
  Tap("CrouchBtn");
  Tap("JumpBtn");
  Frames(1);
  EXPECT_TRUE(pc->isSprinting);   // held at take-off, kept until landing
  EXPECT_TRUE(pc->isCrouching);   // the toggle waits for the ground
  EXPECT_FALSE(pc->isJumping);
  EXPECT_EQ(PlaysOf("crouch"), 2);  // the press still replays the crouch sound
  // The jump rises 1.75 and the fall takes 0.1 a frame, so about 18 frames would do to land.
  Frames(60);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_FALSE(pc->isSprinting);  // landed: the released button counts again
}

TEST_F(Player, JumpIsOneStepUpThenAConstantFall) {
  Settle();
  Tap("JumpBtn");
  EXPECT_TRUE(pc->isJumping);
  // Read after the tap, whose frame has not lifted the player yet, so the next frame holds the
  // whole rise.
  const float y0 = player->transform().position().y;
  Frames(1);
  EXPECT_FALSE(pc->isJumping);
  const float y1 = player->transform().position().y;
  // This comes to 1.75 units in one frame. From the next frame on the player sinks by 0.1 each
  // time, with no build-up of speed.
  EXPECT_NEAR(y1 - y0, 25 * 7 * 0.5f * 0.02f, 1e-4);
  Frames(1);
  EXPECT_NEAR(player->transform().position().y - y1, -10 * 0.5f * 0.02f, 1e-4);
}

// The body's sounds: one push-off per jump, one landing after it, none for
// walking off a low step, and standing up only when the crouch ends.
TEST_F(Player, JumpLandAndStandUpAreHeardOnce) {
  // The fixture sets no clips for these three, so they get names here that can be counted.
  pc->jumpSound = Clip("jump");
  pc->landSound = Clip("land");
  pc->standUpSound = Clip("standup");
  Settle();
  struct Step {
    const char* what;
    std::function<void()> act;
    // Totals since the start of the test, not per step, because the recording is not cleared in
    // between.
    int jumps, lands, standups, crouches;
  };
  GameObject* ledge = nullptr;
  // The steps run in this order and each starts from the state the last one left, so they can't be
  // reordered or run alone.
  const Step steps[] = {
      {"stand", [&] { Frames(10); }, 0, 0, 0, 0},
      {"jump", [&] { Tap("JumpBtn"); Frames(1); }, 1, 0, 0, 0},
      {"in the air", [&] { Frames(5); }, 1, 0, 0, 0},
      {"landed", [&] { Frames(60); }, 1, 1, 0, 0},
      {"crouch", [&] { Tap("CrouchBtn"); Frames(5); }, 1, 1, 0, 1},
      {"stand up", [&] { Tap("CrouchBtn"); Frames(5); }, 1, 1, 1, 1},
      {"off a low step", [&] {
         ledge = rt.CreateObject("Ledge");
         ledge->transform().SetPosition({0, 0.1f, -3});
         // The top is at 0.2, below the capsule's step offset of 0.35, so the player walks up
         // without a jump. The ledge spans z from -2 to -4, and 80 frames at 3.5 cover about 5.6
         // units, enough to get off its far side.
         ledge->AddComponent<BoxCollider>()->size = {4, 0.2f, 2};
         input.SetAxis("Joystick", {0, 1});
         Frames(80);  // up onto the ledge and down its far side
         input.SetAxis("Joystick", {0, 0});
         Frames(10);
       }, 1, 1, 1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(PlaysOf("jump"), s.jumps);
    EXPECT_EQ(PlaysOf("land"), s.lands);
    EXPECT_EQ(PlaysOf("standup"), s.standups);
    EXPECT_EQ(PlaysOf("crouch"), s.crouches);
  }
  EXPECT_LT(player->transform().position().z, -4.5f) << "the walk did cross the ledge";
}

TEST_F(Player, CrouchBlendLowersTheCameraByHalfTheHeightLost) {
  Settle();
  Tap("CrouchBtn");
  // The frame inside the tap flips the toggle but does not blend yet, so after this one the height
  // has taken exactly one step.
  Frames(1);
  // One step of the blend: 2 towards 1.5 by 12 x 0.02.
  const float h1 = 2 + (1.5f - 2) * 0.24f;
  EXPECT_NEAR(pc->currentHeight, h1, 1e-4);
  EXPECT_NEAR(cc->height, h1, 1e-4);
  // The height goes from 2 to 1.88, so the camera drops by 0.06, from 0.8 to 0.74.
  EXPECT_NEAR(camera->transform().localPosition().y, 0.8f - 0.5f * (2 - h1), 1e-4);
  // Each step leaves 0.76 of the remaining gap, so after 60 of them nothing measurable is left.
  Frames(60);
  EXPECT_NEAR(cc->height, 1.5f, 1e-3);
  EXPECT_NEAR(camera->transform().localPosition().y, 0.8f - 0.25f, 1e-3);
  // Standing up again blends back.
  Tap("CrouchBtn");
  Frames(60);
  EXPECT_NEAR(camera->transform().localPosition().y, 0.8f, 1e-3);
  EXPECT_FALSE(pc->isCrouching);
}

struct StepCase {
  const char* name;
  Vec2 stick;
  bool sprint;
  bool wall;
  // Seconds from one foot to the other; a full cycle of both feet takes twice that.
  double interval;
};

class Footsteps : public PlayerFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Footsteps, IntervalFollowsTheCapsuleSpeed) {
  const StepCase& c = GetParam();
  if (c.wall) {
    GameObject* wall = rt.CreateObject("Wall");
    wall->transform().SetPosition({0, 1, -1});  // its face 0.48 ahead of the capsule's axis
    wall->AddComponent<BoxCollider>()->size = {4, 2, 1};
  }
  Settle();
  input.SetButton("SprintBtn", c.sprint);
  input.SetAxis("Joystick", c.stick);
  // Three seconds hold a full cycle even at the longest interval: with 1.2 the right foot sounds
  // again 2.4 s after its first step.
  Frames(150);
  const auto right = TimesOf("footstep_right");
  const auto left = TimesOf("footstep_left");
  ASSERT_GE(right.size(), 2u);
  ASSERT_GE(left.size(), 1u);
  // The right foot sounds at the cycle's first step (timer 0.02), the left in
  // the step where the timer first reaches the interval, and a cycle lasts
  // exactly two intervals: summed step times must not push either a step late.
  const double leftAfterRight = left[0] - right[0];
  // With an interval of 0.75 the timer first reaches it at 0.76, and the right foot sounded at
  // 0.02, so the gap is 0.74. The bounds allow for that one step, with a little room for rounding.
  EXPECT_GE(leftAfterRight, c.interval - 0.02 - 1e-3);
  EXPECT_LT(leftAfterRight, c.interval - 1e-3);
  EXPECT_NEAR(right[1] - right[0], 2 * c.interval, 1e-3);
  // Exactly one left step falls between two right ones, so the feet alternate.
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [&](double t) { return t < right[1]; }), 1);
}

// Walking lies between the limits. Sprinting meets the shortest interval, 0.3, and a capsule held
// still by the wall meets the longest, 1.2, although the stick is fully pushed.
INSTANTIATE_TEST_SUITE_P(Speeds, Footsteps,
                         ::testing::Values(StepCase{"Walk", {0, 1}, false, false, 0.75},
                                           StepCase{"SprintHitsTheFloor", {0, 1}, true, false, 0.3},
                                           StepCase{"StandstillAgainstAWallHitsTheCeiling", {0, 1}, false, true, 1.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, ReleasedStickSilencesFootsteps) {
  Settle();
  input.SetAxis("Joystick", {0, 1});
  Frames(10);
  input.SetAxis("Joystick", {0, 0});
  Frames(1);
  // Letting go resets the cycle, so the next walk begins with the right foot again.
  EXPECT_EQ(pc->stepTimer, 0);
  // The ten frames of walking already made a step sound, which must not count below.
  audio.Clear();
  Frames(100);
  EXPECT_EQ(PlaysOf("footstep_right") + PlaysOf("footstep_left"), 0);
}

TEST_F(Player, WithTheColliderOffNoMoveNoFootstepsButTheCrouchBlends) {
  Settle();
  cc->SetEnabled(false);
  audio.Clear();
  const Vec3 before = player->transform().position();
  Tap("CrouchBtn");  // read while grounded: the capsule kept its last state
  input.SetAxis("Joystick", {0, 1});
  Frames(40);
  // Compared exactly, without a tolerance: not even a small drift is allowed.
  EXPECT_EQ(player->transform().position(), before);
  EXPECT_EQ(PlaysOf("footstep_right") + PlaysOf("footstep_left"), 0);
  EXPECT_NEAR(pc->currentHeight, 1.5f, 1e-3);
  EXPECT_NEAR(camera->transform().localPosition().y, 0.55f, 1e-3);
}

TEST_F(Player, NotControllableNothingHappensAtAll) {
  Settle();
  pc->isControllable = false;
  const Vec3 before = player->transform().position();
  // Lifted off the floor, so that any gravity would show as a fall.
  player->transform().SetPosition(before + Vec3(0, 1, 0));  // no gravity either
  input.SetAxis("Joystick", {0, 1});
  input.SetAxis("Touchpad", {1, 1});
  input.SetButton("SprintBtn", true);
  // Every control is worked at once; a single one getting through would fail a check below.
  Tap("CrouchBtn");
  Frames(20);
  EXPECT_EQ(player->transform().position(), before + Vec3(0, 1, 0));
  EXPECT_FALSE(pc->isSprinting);
  EXPECT_FALSE(pc->isCrouching);
  EXPECT_EQ(pc->rotation, 0);
}

TEST_F(Player, StartTakesTheCapsuleAndCameraRest) {
  // Set before the first frame, as the start copies the speed then; an unusual value shows that it
  // is not a fixed default.
  pc->moveSpeed = 0.6f;
  Frames(1);
  EXPECT_EQ(pc->controller.get(), cc);
  EXPECT_FLOAT_EQ(pc->oldSpeed, 0.6f);
  EXPECT_FLOAT_EQ(pc->standingHeight, 2);
  EXPECT_EQ(pc->initialCameraPos, Vec3(0, 0.8f, 0));
}

class Tutorial : public PlayerFixture {
 protected:
  void SetUp() override {
    // The base comes first, because the hints and controls are added to the HUD it creates.
    PlayerFixture::SetUp();
    for (int i = 0; i < 2; ++i) {
      ui->TutorialObjs.emplace_back(rt.CreateObject("Hint" + std::to_string(i)));
      ui->Tut_OrigianlObjs.emplace_back(rt.CreateObject("Control" + std::to_string(i)));
    }
    // The movement control carries the joystick, whose enabled flag shows when the walking hint is
    // done.
    stick = ui->Tut_OrigianlObjs[0]->AddComponent<Joystick>();
  }
  Joystick* stick = nullptr;
};

TEST_F(Tutorial, LookThenMoveStepsThroughTheHints) {
  // The fixture stored the tutorial as passed, so this has to be reset before the first frame
  // starts the HUD.
  DB::TutorialStep(0);
  Settle();  // the HUD shows the hints and hides the controls
  ASSERT_TRUE(ui->TutorialObjs[0]->activeSelf());
  ASSERT_FALSE(ui->Tut_OrigianlObjs[0]->activeSelf());

  // A small sideways look is enough to finish the first hint and bring up the first control.
  input.SetAxis("Touchpad", {0.1f, 0});
  Frames(1);
  input.SetAxis("Touchpad", {0, 0});
  EXPECT_FALSE(ui->TutorialObjs[0]->activeSelf());
  EXPECT_TRUE(ui->Tut_OrigianlObjs[0]->activeSelf());

  input.SetAxis("Joystick", {0, 1});
  // Ten frames of walking put 0.2 s on the timer, and the second control stays hidden until a
  // whole second is reached.
  Frames(10);
  EXPECT_FALSE(ui->TutorialObjs[1]->activeSelf());
  EXPECT_NEAR(ui->tutTimer, 0.2f, 1e-4f);
  EXPECT_TRUE(stick->enabled());
  EXPECT_FALSE(ui->Tut_OrigianlObjs[1]->activeSelf());
  Frames(39);
  EXPECT_TRUE(stick->enabled());  // 0.98 s
  Frames(1);
  EXPECT_FALSE(stick->enabled());  // the 50th step makes a second of walking
  EXPECT_TRUE(ui->Tut_OrigianlObjs[1]->activeSelf());
}

TEST_F(Tutorial, PassedTutorialTouchesNoTutorialObject) {
  DB::TutorialStep(2);
  Settle();
  // Everything is switched on after the start, so a hint or control that got hidden later would be
  // noticed.
  for (auto& o : ui->TutorialObjs) o->SetActive(true);
  for (auto& o : ui->Tut_OrigianlObjs) o->SetActive(true);
  input.SetAxis("Touchpad", {0.1f, 0.1f});
  input.SetAxis("Joystick", {0, 1});
  // 1.6 s of walking, longer than the second that switches the joystick off while the tutorial
  // runs.
  Frames(80);
  for (auto& o : ui->TutorialObjs) EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(stick->enabled());
  EXPECT_EQ(ui->tutTimer, 0);
}

}  // namespace
}  // namespace lf::test
