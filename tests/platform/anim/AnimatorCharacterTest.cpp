// What characters need of the animator: fades between states, rotations
// keyed as quaternions, gaits that keep pace with the body, and IK goals.
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Two keys with the same value, at 0 and at length, make a clip that gives that value whenever it
// is sampled, so what a test sees change comes from blending between states and not from the clip.
AnimationClip Hold(const std::string& name, const std::string& path, const std::string& property, Vec4 value,
                   float length = 1) {
  AnimationClip c;
  c.name = name;
  c.length = length;
  c.tracks.push_back(AnimationTrack{path, property, {{0, value}, {length, value}}});
  return c;
}

// Builds a transition with a single condition. The duration is the length of the fade in seconds,
// and 0 makes the switch a cut.
AnimatorTransition When(std::string from, std::string to, std::string parameter, bool value, float duration) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = {{std::move(parameter), value}};
  t.duration = duration;
  return t;
}

// Each test fills in states, clips and bones while the body is inactive and then calls Wake, so
// the animator starts with its full setup. "Arm" is the child that the clips drive by path.
class Character : public testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    rt.Install(std::make_unique<AnimationSystem>());
    body = rt.CreateObject("Body");
    body->SetActive(false);  // configure before it wakes
    arm = rt.CreateObject("Arm", body);
    anim = body->AddComponent<Animator>();
    anim->parameters = {{"Go", AnimatorParameterType::Bool, false}};
  }
  void Wake() { body->SetActive(true); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }

  Runtime rt;
  GameObject* body = nullptr;
  GameObject* arm = nullptr;
  Animator* anim = nullptr;
};

TEST_F(Character, ATransitionWithADurationFadesOneStateIntoTheNext) {
  anim->states = {{"Rest", "rest", true, 1}, {"Reach", "reach", true, 1}};
  anim->clips = {Hold("rest", "Arm", "position", {0, 0, 0, 0}), Hold("reach", "Arm", "position", {8, 4, 0, 0})};
  anim->transitions = {When("Rest", "Reach", "Go", true, 0.4f), When("Reach", "Rest", "Go", false, 0)};
  Wake();
  anim->SetBool("Go", true);
  // The fade takes 0.4 s and a frame 0.1 s, so each frame adds a quarter of 8. The first value is
  // 2 and not 0: the frame in which the condition is met already counts towards the fade. The
  // fifth frame checks that the pose holds once the fade is over.
  const float expected[] = {2, 4, 6, 8, 8};
  for (float x : expected) {
    Frames(1);
    EXPECT_NEAR(arm->transform().localPosition().x, x, 1e-4f);
    EXPECT_NEAR(arm->transform().localPosition().y, x / 2, 1e-4f);
  }
  EXPECT_EQ(anim->currentState(), "Reach");
  EXPECT_FALSE(anim->inTransition());
  anim->SetBool("Go", false);  // no duration: a cut
  Frames(1);
  EXPECT_NEAR(arm->transform().localPosition().x, 0, 1e-4f);
}

TEST_F(Character, CrossFadeFromCodeBlendsEulerRotationsTheShortWay) {
  anim->states = {{"A", "a", true, 1}, {"B", "b", true, 1}};
  anim->clips = {Hold("a", "Arm", "rotation", {0, 350, 0, 0}), Hold("b", "Arm", "rotation", {0, 30, 0, 0})};
  Wake();
  anim->CrossFade("B", 0.4f);
  // Checked before any frame runs: CrossFade starts the fade in the call itself.
  EXPECT_TRUE(anim->inTransition());
  Frames(2);  // halfway: from -10 to 30 degrees the short way is 10, not 190
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 10, 0.05f);
}

// How far a rotation turns, whichever of its two signs it is written with.
float TurnDegrees(const Quat& q) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(q.w)))); }

TEST_F(Character, QuaternionKeysTurnTheShortWayAndAreNormalised) {
  anim->states = {{"A", "a", true, 1}, {"B", "b", true, 1}};
  const Quat turned = glm::angleAxis(glm::radians(120.0f), Vec3(0, 1, 0));
  // The same turn written with every sign flipped: blending must not go the long way round.
  const Vec4 flipped(-turned.x, -turned.y, -turned.z, -turned.w);
  // Quaternion keys are laid out x, y, z, w, so {0, 0, 0, 1} is no turn. The second key has length
  // 2 as well as flipped signs, so its rotation comes out right only if it is normalised.
  anim->clips = {Hold("a", "Arm", "quaternion", {0, 0, 0, 1}), Hold("b", "Arm", "quaternion", flipped * 2.0f)};
  anim->transitions = {When("A", "B", "Go", true, 0.4f)};
  Wake();
  anim->SetBool("Go", true);
  Frames(2);
  const Quat q = arm->transform().localRotation();
  // A plain mix of two rotations 120 degrees apart is shorter than 1, so the length is checked
  // here, in the middle of the fade, and not at its end.
  EXPECT_NEAR(glm::length(Vec4(q.x, q.y, q.z, q.w)), 1, 1e-5f);
  EXPECT_NEAR(TurnDegrees(q), 60, 0.5f);
  Frames(3);
  EXPECT_NEAR(TurnDegrees(arm->transform().localRotation()), 120, 0.05f);
}

struct GaitCase {
  const char* name;
  float groundSpeed;  // how fast the body moves
  float animatorSpeed;
  float rate;  // how fast the walk then plays
};

TEST_F(Character, GaitsKeepPaceWithHowFastTheBodyMoves) {
  const GaitCase cases[] = {
      {"at the clip's own pace", 1.5f, 1, 1},
      {"slower", 0.75f, 1, 0.5f},
      {"faster", 3, 1, 2},
      {"standing still plays slowly, not frozen", 0, 1, 0.3f},
      {"far too fast is held to two and a half", 20, 1, 2.5f},
      {"the animator's own speed multiplies", 1.5f, 2, 2},
  };
  anim->states = {{"Walk", "walk", true, 1, 1.5f}};
  anim->clips = {Hold("walk", "Arm", "position", {0, 0, 0, 0}, 1)};
  anim->matchMotion = true;
  Wake();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    anim->speed = k.animatorSpeed;
    for (int i = 0; i < 60; ++i) {  // long enough for the smoothing to settle
      body->transform().SetLocalPosition(body->transform().localPosition() + Vec3(k.groundSpeed * 0.05f, 0, 0));
      rt.Frame(0.05f);
    }
    EXPECT_NEAR(anim->groundSpeed(), k.groundSpeed, 0.02f * (1 + k.groundSpeed));
    EXPECT_NEAR(anim->currentRate(), k.rate, 0.02f);
    // Compares the time the state really gains in one frame with the expected rate: at 2.5, a
    // frame of 0.05 s must move it on by 0.125 s.
    const float before = anim->stateTime();
    body->transform().SetLocalPosition(body->transform().localPosition() + Vec3(k.groundSpeed * 0.05f, 0, 0));
    rt.Frame(0.05f);
    EXPECT_NEAR(anim->stateTime() - before, 0.05f * k.rate, 2e-3f);
  }
}

TEST_F(Character, APlacementFarAwayIsNotTakenForAStride) {
  anim->states = {{"Walk", "walk", true, 1, 1.5f}};
  anim->clips = {Hold("walk", "Arm", "position", {0, 0, 0, 0}, 1)};
  anim->matchMotion = true;
  Wake();
  Frames(5, 0.05f);
  body->transform().SetLocalPosition({40, 0, 0});
  // 40 units in a frame of 0.05 s would read as 800 units a second. The jump is left out of the
  // speed, so the rate stays at the 0.3 of a body standing still.
  Frames(1, 0.05f);
  EXPECT_LT(anim->groundSpeed(), 0.01f);
  EXPECT_NEAR(anim->currentRate(), 0.3f, 1e-4f);
}

// Sets the left hand's goal during the IK pass while told to.
class Reacher : public Behaviour {
  LF_COMPONENT(Reacher)
 public:
  bool reach = true;
  float weight = 1;
  Vec3 goal{0, 0, 0};
  Quat turn{1, 0, 0, 0};
  void OnAnimatorIK(int) override {
    if (!reach) return;
    Animator* a = GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, weight);
    a->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    a->SetIKRotation(AvatarIKGoal::LeftHand, turn);
  }
};
LF_REGISTER_COMPONENT(Reacher)

class ArmIK : public Character {
 protected:
  void SetUp() override {
    Character::SetUp();
    // No states or clips are set here, so IK alone moves the arm. The shoulder sits at height 1,
    // with 0.3 to the elbow and 0.25 from there to the hand, so the hand can reach goals between
    // 0.05 and 0.55 from the shoulder.
    body->transform().SetLocalPosition({0, 1, 0});
    shoulder = rt.CreateObject("Shoulder", arm);
    elbow = rt.CreateObject("Elbow", shoulder);
    elbow->transform().SetLocalPosition({0, -0.3f, 0});
    elbow->transform().SetLocalEulerAngles({-15, 0, 0});  // bent a little
    hand = rt.CreateObject("Hand", elbow);
    hand->transform().SetLocalPosition({0, -0.25f, 0});
    anim->leftHandBone = "Arm/Shoulder/Elbow/Hand";
    reacher = body->AddComponent<Reacher>();
  }
  GameObject* shoulder = nullptr;
  GameObject* elbow = nullptr;
  GameObject* hand = nullptr;
  Reacher* reacher = nullptr;
};

TEST_F(ArmIK, TheIKPassMovesTheHandOntoItsGoal) {
  // A goal in world space. Seen from the shoulder at (0, 1, 0) it lies at (0.1, -0.15, -0.3), a
  // distance of 0.35, which the arm can reach.
  reacher->goal = {0.1f, 0.85f, -0.3f};
  reacher->turn = glm::angleAxis(0.7f, Vec3(0, 1, 0));
  Wake();
  Frames(1);
  const Vec3 at = hand->transform().position();
  EXPECT_NEAR(glm::length(at - reacher->goal), 0, 1e-3f);
  const Quat r = hand->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(r, reacher->turn)), 1, 1e-4f);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "IK"));
}

TEST_F(ArmIK, AHalfWeightReachesHalfWayAndGoalsLapseWhenNotSet) {
  Wake();
  const Vec3 rest = hand->transform().position();
  reacher->goal = rest + Vec3(0, 0.1f, -0.2f);
  reacher->weight = 0.5f;
  Frames(1);
  EXPECT_NEAR(glm::length(hand->transform().position() - (rest + Vec3(0, 0.05f, -0.1f))), 0, 1e-3f);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.5f);
  reacher->reach = false;
  Frames(1);
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "every pass starts from no goals";
}

// The pass calls only the components whose class has the hook, found again
// when components come and go.
TEST_F(ArmIK, AComponentAddedOrRemovedLaterIsCalledOrNotFromTheNextPass) {
  reacher->reach = false;
  Wake();
  Frames(2);
  const Vec3 rest = hand->transform().position();
  // The first Reacher stays on the body with reach off, so the late one alone sets a goal. It
  // arrives after two passes have run, so a list of components kept from those would miss it.
  auto* late = body->AddComponent<Reacher>();
  late->goal = rest + Vec3(0, 0.1f, -0.2f);
  Frames(1);
  EXPECT_NEAR(glm::length(hand->transform().position() - late->goal), 0, 1e-3f) << "the added one reaches";
  rt.Destroy(late);
  Frames(2);  // a destroyed component goes at the end of the frame it was destroyed in
  EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "the removed one sets no goal";
}

TEST_F(ArmIK, AGoalForALimbWithoutBonesIsReportedOnce) {
  anim->leftHandBone = "Arm/Nope";
  reacher->goal = {0.3f, 0.5f, 0};
  Wake();
  const Vec3 rest = hand->transform().position();
  // The goal is set at full weight in three passes, yet the hand must stay exactly where it was
  // and the missing bone be logged once.
  Frames(3);
  EXPECT_EQ(hand->transform().position(), rest);
  int lines = 0;
  for (const auto& l : Log::Lines()) lines += l.level == LogLevel::Error && l.text.find("Arm/Nope") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace lf::test
