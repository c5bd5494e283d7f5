// An animator plays a compiled form of its lists; code and the in-game
// editor change those lists in place. Every such edit must reach the next
// frame, and frames that edit nothing must not compile again.
#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// The empty path makes the track drive the animator's own object. With a single key the clip holds
// that scale, so ScaleX tells which clip is playing.
AnimationClip ScaleClip(const std::string& name, std::vector<AnimationKey> keys) {
  AnimationClip c;
  c.name = name;
  c.tracks.push_back(AnimationTrack{"", "scale", std::move(keys)});
  return c;
}

AnimatorTransition When(std::string from, std::string to, std::string parameter) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = {{std::move(parameter), true}};
  return t;
}

class AnimatorEdits : public testing::Test {
 protected:
  void SetUp() override { Make(); }
  // A fresh scene with the sign in it, compiled and playing "Rest".
  void Make() {
    Log::Clear();
    anim = nullptr;
    // Pointers taken after an earlier Make belong to the scene replaced here; object and anim are
    // set again below.
    runtime = std::make_unique<Runtime>();
    runtime->Install(std::make_unique<AnimationSystem>());
    object = runtime->CreateObject("Sign");
    object->SetActive(false);
    anim = object->AddComponent<Animator>();
    // "Fall" has no clip, so entering it leaves the scale as it was. That is why the table of
    // edits expects 1 when "Rest" leads to "Fall".
    anim->states = {{"Rest", "rest", true, 1}, {"Wave", "wave", true, 1}, {"Fall", "", false, 1}};
    anim->parameters = {{"Show", AnimatorParameterType::Bool, false}, {"Hit", AnimatorParameterType::Trigger, false}};
    anim->transitions = {When("Rest", "Wave", "Show")};
    anim->clips = {ScaleClip("rest", {{0, {1, 1, 1, 0}}}), ScaleClip("wave", {{0, {2, 2, 1, 0}}})};
    object->SetActive(true);
    // This frame compiles the lists, so an edit made afterwards meets a machine that is already
    // compiled.
    Frame();
  }
  void Frame() { runtime->Frame(0.1f); }
  float ScaleX() const { return object->transform().localScale().x; }

  std::unique_ptr<Runtime> runtime;
  GameObject* object = nullptr;
  Animator* anim = nullptr;
};

struct Edit {
  const char* what;
  std::function<void(Animator&)> edit;  // made after the machine was compiled
  std::function<void(Animator&)> then;  // what game code does next
  const char* state;                    // where the next frame leaves it
  float scale;                          // and the pose it shows
};

TEST_F(AnimatorEdits, EditsMadeInPlaceReachTheNextFrame) {
  // A transition needs all its conditions: with "Hit" added and only "Show" set, the animator
  // stays in "Rest". Where a second scale track is added to a clip, the later track is the one
  // that shows, hence 4.
  const std::vector<Edit> edits = {
      {"a transition led elsewhere", [](Animator& a) { a.transitions[0].to = "Fall"; },
       [](Animator& a) { a.SetBool("Show", true); }, "Fall", 1},
      {"a condition on another parameter", [](Animator& a) { a.transitions[0].conditions[0].parameter = "Hit"; },
       [](Animator& a) { a.SetTrigger("Hit"); }, "Wave", 2},
      {"a condition asking for false", [](Animator& a) { a.transitions[0].conditions[0].value = false; },
       [](Animator&) {}, "Wave", 2},
      {"a condition added", [](Animator& a) { a.transitions[0].conditions.push_back({"Hit", true}); },
       [](Animator& a) { a.SetBool("Show", true); }, "Rest", 1},
      {"a transition added", [](Animator& a) { a.transitions.push_back(When("Rest", "Fall", "Hit")); },
       [](Animator& a) { a.SetTrigger("Hit"); }, "Fall", 1},
      {"the list assigned anew, the same size", [](Animator& a) { a.transitions = {When("any", "Fall", "Show")}; },
       [](Animator& a) { a.SetBool("Show", true); }, "Fall", 1},
      {"a state playing another clip", [](Animator& a) { a.states[0].clip = "wave"; }, [](Animator&) {}, "Rest", 2},
      {"a key of a clip moved", [](Animator& a) { a.clips[0].tracks[0].keys[0].value = {3, 3, 1, 0}; },
       [](Animator&) {}, "Rest", 3},
      {"a track added to a clip",
       [](Animator& a) { a.clips[0].tracks.push_back(AnimationTrack{"", "scale", {{0, {4, 4, 1, 0}}}}); },
       [](Animator&) {}, "Rest", 4},
      {"a state renamed with its transition", [](Animator& a) {
         // Both names change in one edit. With the state alone renamed, the transition would still
         // lead to "Wave", a name no state has any more.
         a.states[1].name = "Greet";
         a.transitions[0].to = "Greet";
       },
       [](Animator& a) { a.SetBool("Show", true); }, "Greet", 2},
      {"a transition changed by the in-game editor", [](Animator& a) {
         std::string error;
         // ASSERT_TRUE returns from this lambda only, so after a failure the rest of the case
         // still runs. The condition gives no value and is met by a set trigger, so a value left
         // out counts as true.
         ASSERT_TRUE(SceneLoader::ApplyFields(
             a, R"({"transitions": [{"from": "Rest", "to": "Fall", "conditions": [{"parameter": "Hit"}]}]})",
             "Animator (inspector)", error))
             << error;
       },
       [](Animator& a) { a.SetTrigger("Hit"); }, "Fall", 1},
  };
  for (const Edit& e : edits) {
    // A new scene for each case keeps one edit from showing in the next, and starts each from a
    // compiled machine in "Rest".
    Make();
    e.edit(*anim);
    e.then(*anim);
    Frame();
    EXPECT_EQ(anim->currentState(), e.state) << e.what;
    EXPECT_FLOAT_EQ(ScaleX(), e.scale) << e.what;
  }
}

// Renaming a parameter in place left its value under the old name: setting
// the new name found the parameter but no value for it.
TEST_F(AnimatorEdits, AParameterRenamedInPlaceKeepsAValueAndTheOldNameIsReported) {
  anim->SetBool("Show", true);
  anim->parameters[0].name = "Visible";
  EXPECT_FALSE(anim->GetBool("Visible")) << "a new name starts at its default";
  anim->SetBool("Visible", true);
  EXPECT_TRUE(anim->GetBool("Visible"));
  EXPECT_FALSE(anim->IsTriggerSet("Hit")) << "the others keep theirs";
  // Conditions refer to parameters by name, so the rename leaves this transition without one: it
  // must not fire although "Visible" is true.
  Frame();
  EXPECT_EQ(anim->currentState(), "Rest") << "the transition still asks for \"Show\"";
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no parameter \"Show\""));
}

TEST_F(AnimatorEdits, ParametersAddedLaterKeepTheValuesSetBefore) {
  anim->SetBool("Show", true);
  // The default is true, so a new parameter that merely started at false would be noticed.
  anim->parameters.push_back({"Run", AnimatorParameterType::Bool, true});
  EXPECT_TRUE(anim->GetBool("Show"));
  EXPECT_TRUE(anim->GetBool("Run")) << "from its default";
}

TEST_F(AnimatorEdits, FramesThatEditNothingCompileNothing) {
  // Make's own compile is already in this count, so the loop must leave it unchanged.
  const uint64_t compiled = anim->compiledCount();
  // A const reference gives read access alone, so walking the list through it must not count as an
  // edit.
  const Animator& reader = *anim;
  for (int i = 0; i < 20; ++i) {
    anim->SetBool("Show", i % 4 < 2);  // moves between the states
    if (i % 5 == 0) anim->SetTrigger("Hit");
    (void)anim->GetBool("Show");
    (void)anim->normalizedTime();
    (void)anim->currentRate();
    for (const AnimatorState& s : reader.states) (void)s;
    Frame();
  }
  EXPECT_EQ(anim->compiledCount(), compiled);
  anim->states[1].speed = 2;
  // The first frame picks up the edit, and the second must find nothing left to compile.
  Frame();
  Frame();
  EXPECT_EQ(anim->compiledCount(), compiled + 1) << "one edit, one compile";
}

}  // namespace
}  // namespace lf::test
