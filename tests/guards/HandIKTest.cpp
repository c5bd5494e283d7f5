// HandIK: which hands follow their targets, how a timed activation ends,
// and how riding hands pin their targets to the ride pose.
#include "guards/HandIK.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf {
namespace {

using namespace platform;

// Frames of an exact binary length, so elapsed times add up without drift.
constexpr float kDt = 0.0625f;

// Sets both hand goals to full weight ahead of HandIK in the IK pass, so
// HandIK's own settings are what the pass ends with.
class GoalsUp : public Behaviour {
  LF_COMPONENT(GoalsUp)
 public:
  // Without these raised weights a HandIK that did nothing would look the same as one that sets a
  // goal to zero.
  void OnAnimatorIK(int) override {
    Animator* a = GetComponent<Animator>();
    for (auto g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      a->SetIKPositionWeight(g, 1);
      a->SetIKRotationWeight(g, 1);
    }
  }
};
LF_REGISTER_COMPONENT(GoalsUp)

class HandIKTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    rt.Install(std::make_unique<AnimationSystem>());
    guard = rt.CreateObject("Guard");
    // The guard stays inactive until its targets are assigned, so its components do not start up
    // half configured.
    guard->SetActive(false);
    animator = guard->AddComponent<Animator>();
    animator->ikPass = true;
    // Added before HandIK on purpose: it has to run first in the IK pass, or it would overwrite
    // the weights under test.
    guard->AddComponent<GoalsUp>();
    ik = guard->AddComponent<HandIK>();
    holder = rt.CreateObject("Holder", guard);
    // Moves and turns the holder away from the origin, so that a target's local and world
    // placement differ and mixing them up fails a test.
    holder->transform().SetLocalPosition({1, 2, 3});
    holder->transform().SetLocalEulerAngles({0, 90, 0});
    right = rt.CreateObject("RightTarget", holder);
    left = rt.CreateObject("LeftTarget", holder);
    right->transform().SetLocalPosition({0.2f, 0, -0.3f});
    left->transform().SetLocalPosition({-0.2f, 0.1f, -0.3f});
    ik->rightHandTarget = right;
    ik->leftHandTarget = left;
    guard->SetActive(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  // The flag is passed by reference and is one of HandIK's own active flags. The activation raises
  // it, so a caller picks the reaching hand by choosing the flag, while overrideHand names the
  // hands that ride once the time is over.
  void Activate(bool& flag, float duration, int overrideHand) {
    ik->IkActivate(flag, duration, overrideHand, kRidePosRH, kRideRotRH, kRidePosLH, kRideRotLH);
  }
  float Weight(AvatarIKGoal g) const { return animator->GetIKPositionWeight(g); }
  float RotationWeight(AvatarIKGoal g) const { return animator->GetIKRotationWeight(g); }

  // Unlike the targets' starting placement in SetUp, so a pinned target can be told from one that
  // was left alone.
  const Vec3 kRidePosRH{0.1f, 1.2f, -0.2f}, kRideRotRH{0, 0, 90};
  const Vec3 kRidePosLH{-0.1f, 1.1f, -0.25f}, kRideRotLH{10, 20, 0};
  Runtime rt;
  GameObject* guard = nullptr;
  GameObject* holder = nullptr;
  GameObject* right = nullptr;
  GameObject* left = nullptr;
  Animator* animator = nullptr;
  HandIK* ik = nullptr;
};

TEST_F(HandIKTest, WithNoFlagSetBothGoalsAreSetToZeroInEveryPass) {
  // GoalsUp raises the weights again in each pass, so zero after every frame means HandIK resets
  // them each time and not just once.
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    for (auto g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      EXPECT_EQ(Weight(g), 0);
      EXPECT_EQ(RotationWeight(g), 0);
    }
  }
}

TEST_F(HandIKTest, AFollowingHandReachesForItsTargetsWorldPlacement) {
  ik->activeLeftHand = true;
  Frames(1);
  EXPECT_EQ(Weight(AvatarIKGoal::LeftHand), 1);
  EXPECT_EQ(RotationWeight(AvatarIKGoal::LeftHand), 1);
  EXPECT_EQ(Weight(AvatarIKGoal::RightHand), 0);
  EXPECT_NEAR(glm::length(animator->GetIKPosition(AvatarIKGoal::LeftHand) - left->transform().position()), 0, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; hence
  // the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(animator->GetIKRotation(AvatarIKGoal::LeftHand), left->transform().rotation())), 1, 1e-5f);
  // The target's world place, not its local one.
  EXPECT_GT(glm::length(left->transform().position() - left->transform().localPosition()), 1);
  ik->activeLeftHand = false;
  ik->rideRightHand = true;  // riding follows too
  // The IK goal is set during the frame and the ride pose moves the target after it, so the
  // position has to be taken beforehand to compare with what the hand reached for.
  const Vec3 reachedFor = right->transform().position();  // after the frame the ride pose pins it elsewhere
  Frames(1);
  EXPECT_EQ(Weight(AvatarIKGoal::LeftHand), 0);
  EXPECT_EQ(Weight(AvatarIKGoal::RightHand), 1);
  EXPECT_NEAR(glm::length(animator->GetIKPosition(AvatarIKGoal::RightHand) - reachedFor), 0, 1e-5f);
}

// Maps a hand code to the hands that ride when an activation ends: 1 is the right, 2 the left, 3
// both, and the other values tried here name none.
struct EndCase {
  const char* name;
  int overrideHand;
  bool rideRight, rideLeft;
};

TEST(HandIKActivation, WhenAnActivationEndsTheStoredHandsRide) {
  const EndCase cases[] = {
      {"1: the right hand", 1, true, false}, {"2: the left hand", 2, false, true}, {"3: both hands", 3, true, true},
      {"0: none", 0, false, false},          {"4: none", 4, false, false},        {"-1: none", -1, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Runtime rt;
    GameObject* o = rt.CreateObject("Guard");
    o->AddComponent<Animator>();
    auto* ik = o->AddComponent<HandIK>();
    // The ride poses are left at zero, as only the flags and the timing are checked here.
    ik->IkActivate(ik->activeRightHand, 0.5f, k.overrideHand, {}, {}, {}, {});
    EXPECT_TRUE(ik->activeRightHand);
    EXPECT_TRUE(ik->ikActivatedNow());
    // At 0.0625 s a frame, 0.5 s takes exactly 8 frames: 7 give 0.4375 s and the eighth ends it.
    // The binary length makes the comparison exact.
    for (int i = 0; i < 7; ++i) rt.Frame(kDt);  // 0.4375 s: still running
    EXPECT_TRUE(ik->ikActivatedNow());
    EXPECT_TRUE(ik->activeRightHand);
    rt.Frame(kDt);  // 0.5 s: over
    EXPECT_FALSE(ik->ikActivatedNow());
    EXPECT_FALSE(ik->activeRightHand);
    // The counter goes back to 0 at the end, so that a later activation gets its full length.
    EXPECT_FLOAT_EQ(ik->ikOnCounterNow(), 0);
    EXPECT_EQ(ik->rideRightHand, k.rideRight);
    EXPECT_EQ(ik->rideLeftHand, k.rideLeft);
  }
}

TEST_F(HandIKTest, AnActivationWithoutHandsAfterOneWithBothStillEndsWithBothRiding) {
  // 0.25 s are 4 frames, after which code 3 sets both hands riding and stays stored.
  Activate(ik->activeRightHand, 0.25f, 3);
  Frames(4);
  ASSERT_TRUE(ik->rideRightHand && ik->rideLeftHand);
  // Code 0 neither stops the riding nor replaces the stored code, so the end of this activation
  // applies the 3 of the one before.
  Activate(ik->activeLeftHand, 0.25f, 0);
  EXPECT_TRUE(ik->rideRightHand && ik->rideLeftHand) << "an activation naming no hands leaves the riding alone";
  Frames(4);
  EXPECT_FALSE(ik->ikActivatedNow());
  EXPECT_EQ(ik->overrideHandNow(), 3);
  EXPECT_TRUE(ik->rideRightHand);
  EXPECT_TRUE(ik->rideLeftHand);
}

TEST_F(HandIKTest, ANewActivationNamingHandsStopsBothRidingAtOnce) {
  ik->rideRightHand = ik->rideLeftHand = true;
  // Code 2 stops both riding hands at once, but the left one rides again only when the second is
  // over. Until then the right hand alone reaches.
  Activate(ik->activeRightHand, 1, 2);
  EXPECT_FALSE(ik->rideRightHand);
  EXPECT_FALSE(ik->rideLeftHand);
  Frames(1);
  EXPECT_EQ(Weight(AvatarIKGoal::RightHand), 1) << "reaching through its active flag";
  EXPECT_EQ(Weight(AvatarIKGoal::LeftHand), 0);
}

TEST_F(HandIKTest, ActivatingAgainKeepsTheElapsedTime) {
  Activate(ik->activeRightHand, 2, 0);
  Frames(12);  // 0.75 s into a 2 s activation
  // Calling again replaces the length but does not restart the counter: 0.75 s have passed, so a
  // length of 1 s leaves only 4 more frames.
  Activate(ik->activeRightHand, 1, 0);
  Frames(3);  // 0.9375 s
  EXPECT_TRUE(ik->ikActivatedNow());
  Frames(1);  // 1 s: the new length, counted from the first start
  EXPECT_FALSE(ik->ikActivatedNow());
  EXPECT_FALSE(ik->activeRightHand);
}

TEST_F(HandIKTest, TheEndOfAnActivationClearsBothActiveFlagsAlsoOneTheSceneSet) {
  // Raised directly, not through an activation, yet the end clears it as well; a hand meant to
  // keep following needs its flag set again afterwards.
  ik->activeLeftHand = true;
  Activate(ik->activeRightHand, 0.25f, 0);
  Frames(4);
  EXPECT_FALSE(ik->activeRightHand);
  EXPECT_FALSE(ik->activeLeftHand);
}

TEST_F(HandIKTest, RidingHandsPinTheirTargetsToTheRidePoseAfterEveryFrame) {
  Activate(ik->activeRightHand, 0.25f, 3);
  Frames(4);
  ASSERT_TRUE(ik->rideRightHand && ik->rideLeftHand);
  // Disturbs the position of one target and the rotation of the other, so both halves of the pose
  // must be written again in the next frame.
  right->transform().SetLocalPosition({5, 5, 5});
  left->transform().SetLocalEulerAngles({0, 0, 45});
  Frames(1);
  EXPECT_NEAR(glm::length(right->transform().localPosition() - kRidePosRH), 0, 1e-5f);
  EXPECT_NEAR(glm::length(left->transform().localPosition() - kRidePosLH), 0, 1e-5f);
  const Vec3 rr = right->transform().localEulerAngles(), lr = left->transform().localEulerAngles();
  EXPECT_NEAR(rr.z, 90, 1e-3f);
  EXPECT_NEAR(lr.x, 10, 1e-3f);
  EXPECT_NEAR(lr.y, 20, 1e-3f);
  // The ride pose is local: the holder's own placement carries it.
  EXPECT_GT(glm::length(right->transform().position() - kRidePosRH), 1);
}

TEST_F(HandIKTest, AFollowingHandWithoutATargetFollowsItsAnimationAndSaysSoOnce) {
  ik->leftHandTarget = nullptr;
  ik->activeLeftHand = true;
  Frames(3);
  // GoalsUp had set this weight to 1, so HandIK itself has to put it to zero when there is no
  // target to reach for.
  EXPECT_EQ(Weight(AvatarIKGoal::LeftHand), 0);
  int lines = 0;
  // Adds 1 for each warning that mentions HandIK. Three frames ran with the target missing, and
  // SetUp cleared the log, so a single line means the warning is not repeated per frame.
  for (const auto& l : Log::Lines()) lines += l.level == LogLevel::Warning && l.text.find("HandIK") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(HandIKScene, TheRidePoseAndTargetsComeFromTheScene) {
  Runtime rt;
  rt.Install(std::make_unique<AnimationSystem>());
  // The hand rides from the first frame because the scene sets the flag, with no activation
  // involved. The target path starts at the guard, and the pose is local to Chest.
  const char* scene = R"({"objects": [{"name": "Guard", "components": [
      {"type": "Animator"},
      {"type": "HandIK", "rideLeftHand": true, "leftHandTarget": "./Chest/Grip",
       "ridePositionLH": [-0.1, 0.02, -0.22], "rideRotationLH": [0, 15, 0]}],
    "children": [{"name": "Chest", "position": [0, 1.3, 0], "children": [{"name": "Grip"}]}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Ride", scene, &error)) << error;
  rt.Frame(kDt);
  GameObject* grip = rt.Find("Guard/Chest/Grip");
  EXPECT_NEAR(glm::length(grip->transform().localPosition() - Vec3(-0.1f, 0.02f, -0.22f)), 0, 1e-5f);
  EXPECT_NEAR(grip->transform().localEulerAngles().y, 15, 1e-3f);
  EXPECT_EQ(rt.Find("Guard")->GetComponent<Animator>()->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
}

}  // namespace
}  // namespace lf
