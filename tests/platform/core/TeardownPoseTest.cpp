// A character's part being destroyed: callbacks that run while it goes may
// still pose the character's animator, but never into a bone already gone.
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Poses `animator` from its disable or destroy callback and notes what that
// did to `bone`.
class TeardownPoser : public Behaviour {
  LF_COMPONENT(TeardownPoser)
 public:
  Animator* animator = nullptr;
  GameObject* bone = nullptr;
  bool onDestroy = false;
  bool called = false, boneAlive = false;
  float before = 0, after = 0;

 protected:
  void OnDisable() override {
    if (!onDestroy) Pose();
  }
  void OnDestroy() override {
    if (onDestroy) Pose();
  }

 private:
  void Pose() {
    if (!animator || !bone) return;  // made by a test that sets neither
    called = true;
    boneAlive = bone->alive();
    before = bone->transform().localPosition().x;
    animator->Advance(0.5f);
    after = bone->transform().localPosition().x;
  }
};
LF_REGISTER_COMPONENT(TeardownPoser)

TEST(TeardownPose, ABoneAlreadyDestroyedIsNotPosedByACallbackOfTheSameTeardown) {
  // Root (animator) / Arm / {Hand, Sleeve}: destroying Arm tears down Hand
  // before Sleeve, so the poser on Sleeve runs after Hand is gone; the one
  // on Arm itself runs first, while Hand is still there to be posed.
  struct Case {
    const char* label;
    const char* poserOn;
    bool onDestroy;
    bool handMoves;
  };
  const Case cases[] = {
      {"disabled after the bone went", "Root/Arm/Sleeve", false, false},
      {"destroyed after the bone went", "Root/Arm/Sleeve", true, false},
      {"disabled before the bone went", "Root/Arm", false, true},
      {"destroyed before the bone went", "Root/Arm", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Log::Clear();
    Runtime rt;
    rt.Install(std::make_unique<AnimationSystem>());
    GameObject* root = rt.CreateObject("Root");
    GameObject* arm = rt.CreateObject("Arm", root);
    GameObject* hand = rt.CreateObject("Hand", arm);
    rt.CreateObject("Sleeve", arm);
    root->SetActive(false);
    auto* anim = root->AddComponent<Animator>();
    anim->states = {{"Reach", "reach", false, 1}};
    AnimationClip reach;
    reach.name = "reach";
    reach.tracks.push_back(AnimationTrack{"Arm/Hand", "position", {{0, {0, 0, 0, 0}}, {10, {10, 0, 0, 0}}}});
    anim->clips = {reach};
    auto* poser = rt.Find(c.poserOn)->AddComponent<TeardownPoser>();
    poser->animator = anim;
    poser->bone = hand;
    poser->onDestroy = c.onDestroy;
    root->SetActive(true);
    rt.Frame(0.5f);
    rt.Frame(0.5f);
    ASSERT_GT(hand->transform().localPosition().x, 0) << "the clip drives the hand";

    rt.Destroy(arm);
    rt.Frame(0.5f);  // gone at the end of this frame
    ASSERT_TRUE(poser->called);
    EXPECT_EQ(poser->boneAlive, c.handMoves);
    if (c.handMoves) EXPECT_GT(poser->after, poser->before);
    else EXPECT_EQ(poser->after, poser->before) << "a destroyed bone was posed";
    rt.Frame(0.5f);  // and the animator goes on without it
    EXPECT_TRUE(root->Find("Arm") == nullptr);
  }
}

}  // namespace
}  // namespace lf::test
