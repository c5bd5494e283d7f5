// The guard's character as the guard prefab carries it: the animator
// driven by "Walk", "Run" and "Attack", the swing that carries the hit
// volume, the hand on the torch and the gait that keeps pace.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "guards/HandIK.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/model/ModelRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace lf {
namespace {

using namespace platform;

// Plays the guard prefab in a runtime with just an animation system and checks the poses and
// states that come out. Each fixture test starts from a freshly loaded guard, sets the animator's
// bools or trigger, runs frames of a fixed length, and then reads the state, the bones or the hit
// volume. Frames can also push the guard forward, since the clip's rate is checked against its
// speed. One test without the fixture loads a showcase scene of several guards instead.
constexpr float kDt = 1 / 60.0f;

class GuardModel : public testing::Test {
 protected:
  void SetUp() override {
    // The log is shared between tests, so it is emptied first; the check for errors then sees just
    // this load's messages.
    Log::Clear();
    rt.Install(std::make_unique<AnimationSystem>());
    const char* scene = R"({"objects": [{"prefab": "GuardCharacter", "children": [
        {"name": "Damager", "position": [0, 1, -0.5]}]}]})";
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("GuardModel", scene, &error)) << error;
    guard = rt.Find("Guard");
    model = rt.Find("Guard/Model");
    // A fatal failure in SetUp keeps the test body from running, so the tests use model and anim
    // without checking them again.
    ASSERT_TRUE(model);
    anim = guard->GetComponent<Animator>();
    ASSERT_TRUE(anim);
    damager = rt.Find("Guard/Damager");
  }
  void Frames(int n, float speed = 0) {
    for (int i = 0; i < n; ++i) {
      // The guard is moved before the frame runs, so that frame already sees the step: at 2.2 m/s
      // it is 2.2 / 60, about 0.037 m. With the default speed of 0 it stays where it is.
      if (speed > 0) guard->transform().SetPosition(guard->transform().position() + guard->transform().forward() * (speed * kDt));
      rt.Frame(kDt);
    }
  }

  Runtime rt;
  GameObject* guard = nullptr;
  GameObject* model = nullptr;
  GameObject* damager = nullptr;
  Animator* anim = nullptr;
};

TEST_F(GuardModel, TheModelIsBuiltWithItsBonesPropsAndClips) {
  for (const char* bone : {"Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L/Torch",
                           "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Baton", "Hips/UpperLeg.R/LowerLeg.R/Foot.R",
                           "Hips/Spine/Chest/LeftHandGrip"})
    EXPECT_TRUE(model->Find(bone)) << bone;
  for (const char* clip : {"Idle", "Walk", "Run", "Attack"}) EXPECT_FALSE(anim->ClipsNamed(clip).empty()) << clip;
  EXPECT_EQ(anim->ClipsNamed("Attack").size(), 2u) << "the hit volume's track plays along with the model's swing";
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "")) << "the prefab loads without a complaint";
}

// One step of the guard's states: what the state machine sets, and where the animator is after it.
struct Step {
  // Shown in failure messages, but also compared by its text in the test below, so rewording the
  // restart step means changing both places.
  const char* what;
  std::function<void(Animator&)> act;
  int frames;
  const char* state;
};

TEST_F(GuardModel, BoolsAndTheTriggerDriveTheStates) {
  // The steps share one guard and run in order, each starting from the state the one before left.
  // The first swing has played 2 + 40 frames, 0.7 s, when it is still expected in Attack; 20 more
  // take it past its 0.8 s and back to Idle.
  const Step steps[] = {
      {"patrol: Walk", [](Animator& a) { a.SetBool("Walk", true); }, 2, "Walk"},
      {"chase: Run", [](Animator& a) { a.SetBool("Run", true); }, 2, "Run"},
      {"chase over, still walking", [](Animator& a) { a.SetBool("Run", false); }, 2, "Walk"},
      {"idle", [](Animator& a) { a.SetBool("Walk", false); }, 2, "Idle"},
      {"chase from idle", [](Animator& a) { a.SetBool("Run", true); }, 2, "Run"},
      {"attack: Run off, the trigger set", [](Animator& a) { a.SetBool("Run", false); a.SetTrigger("Attack"); }, 2, "Attack"},
      {"the swing plays out", [](Animator&) {}, 40, "Attack"},
      {"then the guard stands", [](Animator&) {}, 20, "Idle"},
      {"another swing", [](Animator& a) { a.SetTrigger("Attack"); }, 2, "Attack"},
      {"a swing while it swings starts over", [](Animator& a) { a.SetTrigger("Attack"); }, 1, "Attack"},
      {"back to the chase after the swing", [](Animator& a) { a.SetBool("Run", true); }, 60, "Run"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*anim);
    Frames(s.frames);
    EXPECT_EQ(anim->currentState(), s.state);
    if (std::string(s.what) == "a swing while it swings starts over") {
      // The state's name is Attack before and after the restart, so only the time tells them
      // apart: one frame after starting over it is about 0.017 s.
      EXPECT_LT(anim->stateTime(), 0.05f);
    }
  }
  // A trigger left set would start one more swing later on, so the transitions must have used it
  // up.
  EXPECT_FALSE(anim->IsTriggerSet("Attack"));
}

TEST_F(GuardModel, StatesFadeIntoEachOther) {
  GameObject* thigh = model->Find("Hips/UpperLeg.R");
  // A crowd of guards keeps the leg's pose in the skeleton, not in its transform.
  Skeleton* skeleton = model->GetComponent<ModelRenderer>()->skeleton();
  ASSERT_TRUE(skeleton);
  const int bone = skeleton->IndexOf(thigh);
  ASSERT_GE(bone, 0);
  Frames(5);
  anim->SetBool("Run", true);
  Frames(1);
  EXPECT_TRUE(anim->inTransition());
  // Part way through the fade the leg is between its idle and its running pose, not snapped to either.
  const Quat mid = skeleton->localRotation(bone);
  Frames(30);
  EXPECT_FALSE(anim->inTransition());
  // The dot product of two unit quaternions is 1 or -1 when they are the same rotation, hence the
  // absolute value; below 1 the pose part way differs from the one after the fade.
  EXPECT_LT(std::abs(glm::dot(mid, skeleton->localRotation(bone))), 1);
}

TEST_F(GuardModel, ThePartsAreDrawnOnThePoseAndOnlyWhatIsReadFollowsInTheScene) {
  Skeleton* skeleton = model->GetComponent<ModelRenderer>()->skeleton();
  ASSERT_TRUE(skeleton);
  GameObject* thigh = model->Find("Hips/UpperLeg.R");
  // Taken before any frame has run, so the check at the end can tell whether the animation wrote
  // to this transform.
  const Quat rest = thigh->transform().localRotation();
  anim->SetBool("Walk", true);
  Mat4 first{0};
  for (int i = 0; i < 40; ++i) {
    Frames(1, 2.2f);
    // The drawn thigh is the root's placement times the pose's.
    const Mat4 drawn = thigh->GetComponent<MeshRenderer>()->worldMatrix();
    const Mat4 posed = model->transform().localToWorld() * skeleton->ModelMatrix(skeleton->IndexOf(thigh));
    for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(drawn[c] - posed[c]), 1e-5f) << "frame " << i;
    if (i == 0) first = drawn;
  }
  // Column 1 is the thigh's own y axis in world space. The guard's walk changes only the
  // translation in column 3, so a difference here comes from the leg turning.
  EXPECT_GT(glm::length(Vec3(first[1]) - Vec3(thigh->GetComponent<MeshRenderer>()->worldMatrix()[1])), 0.05f)
      << "the leg swings";
  EXPECT_EQ(thigh->transform().localRotation(), rest) << "nothing reads the thigh: its transform is not written";
  // The bones the hand's solve and its target hang from are kept in the scene.
  const char* kept[] = {"Hips", "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/UpperArm.L",
                        "Hips/Spine/Chest/UpperArm.L/LowerArm.L", "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
                        "Hips/Spine/Chest/LeftHandGrip"};
  for (const char* path : kept) EXPECT_TRUE(skeleton->keptInScene(skeleton->IndexOf(model->Find(path)))) << path;
  for (const char* path : {"Hips/UpperLeg.R", "Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/UpperArm.R"})
    EXPECT_FALSE(skeleton->keptInScene(skeleton->IndexOf(model->Find(path)))) << path;
}

TEST_F(GuardModel, TheSwingCarriesTheHitVolumeThroughTheSpaceAheadAndBackAboveTheHead) {
  anim->SetTrigger("Attack");
  // Ahead is negative z, so the furthest reach is the smallest z; lowest starts above any height
  // the swing should reach.
  float lowest = 10, nearestAhead = 0;
  bool aheadAtChestHeight = false;
  Vec3 first{0}, last{0};
  for (int i = 0; i < 48; ++i) {  // the 0.8 s swing
    Frames(1);
    // The position is relative to the guard, so the limits below hold wherever it stands.
    const Vec3 p = damager->transform().localPosition();
    if (i == 0) first = p;
    last = p;
    lowest = std::min(lowest, p.y);
    nearestAhead = std::min(nearestAhead, p.z);
    // Stays true once a single frame has both the reach and the height: z -1.0 with y 1.2 counts,
    // z -1.0 with y 1.7 does not.
    aheadAtChestHeight = aheadAtChestHeight || (p.z < -0.9f && p.y > 1.0f && p.y < 1.6f);
  }
  EXPECT_LT(nearestAhead, -1.0f) << "the volume reaches a metre ahead";
  EXPECT_TRUE(aheadAtChestHeight) << "it passes where a standing player's body is";
  EXPECT_LT(lowest, 0.8f) << "and on down to a crouching one";
  // Between swings it waits above and behind the head, out of anyone standing ahead.
  EXPECT_GT(first.y, 2.2f);
  EXPECT_GT(last.y, 2.2f);
  EXPECT_GT(last.z, 0);
}

TEST_F(GuardModel, TheLeftHandRidesOnTheTorchGripWhileTheGuardWalks) {
  GameObject* hand = model->Find("Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L");
  GameObject* grip = model->Find("Hips/Spine/Chest/LeftHandGrip");
  GameObject* torch = model->Find("Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L/Torch");
  ASSERT_TRUE(hand && grip && torch);
  auto* ik = guard->GetComponent<HandIK>();
  ASSERT_TRUE(ik);
  EXPECT_TRUE(ik->rideLeftHand);
  anim->SetBool("Walk", true);
  for (int i = 0; i < 40; ++i) {
    Frames(1, 2.2f);
    // The hand sits on the grip in the frame's pose (the grip is pinned after the frame).
    ASSERT_LT(glm::length(hand->transform().position() - grip->transform().position()), 2e-3f) << "frame " << i;
  }
  // The torch is in the hand, held ahead of the chest.
  const Vec3 local = guard->transform().InverseTransformPoint(torch->transform().position());
  EXPECT_LT(local.z, -0.15f);
  EXPECT_GT(local.y, 1.1f);
}

TEST(GuardShowcase, TheShowcaseSceneLoadsAndPlaysWithoutAComplaint) {
  Log::Clear();
  Runtime rt;
  rt.Install(std::make_unique<AnimationSystem>());
  std::ifstream in(std::string(LF_TEST_DIR) + "/models/content/GuardShowcase.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("GuardShowcase", text.str(), &error)) << error;
  // Half a second, shorter than the 0.8 s swing, so a swing begun at the start is still playing
  // when the Striker is checked.
  for (int i = 0; i < 30; ++i) rt.Frame(kDt);
  EXPECT_EQ(rt.Find("Walker")->GetComponent<Animator>()->currentState(), "Walk");
  EXPECT_EQ(rt.Find("Runner")->GetComponent<Animator>()->currentState(), "Run");
  EXPECT_EQ(rt.Find("Striker")->GetComponent<Animator>()->currentState(), "Attack");
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

struct PaceCase {
  const char* name;
  const char* state;
  float speed;  // metres per second the guard moves
  // The speed divided by the clip's own pace, 2.2 m/s for Walk and 4.5 for Run in the cases below:
  // 1.1 / 2.2 gives 0.5, and 6 / 4.5 gives about 1.33.
  float rate;   // how fast its clip then plays
};

TEST_F(GuardModel, TheFeetKeepPaceWithTheGuard) {
  const PaceCase cases[] = {
      {"a patrol at the walk's own pace", "Walk", 2.2f, 1},
      {"a slow patrol", "Walk", 1.1f, 0.5f},
      {"a chase at the run's pace", "Run", 4.5f, 1},
      {"a fast chase", "Run", 6.0f, 6 / 4.5f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one guard, so both bools are set each time; otherwise Walk would still be on
    // from the patrol cases when the chases begin.
    anim->SetBool("Walk", std::string(k.state) == "Walk");
    anim->SetBool("Run", std::string(k.state) == "Run");
    // A second and a half, to let the fade from the case before finish and the rate settle before
    // it is read.
    Frames(90, k.speed);
    EXPECT_EQ(anim->currentState(), k.state);
    EXPECT_NEAR(anim->currentRate(), k.rate, 0.02f);
  }
}

}  // namespace
}  // namespace lf
