/*
 * Plays small clips on a real runtime and checks which state an animator is in and what it writes
 * to the scene. The lists are filled in on an inactive object, which is then woken and driven with
 * parameters, Play and frames; a frame moves the state's time on, fires transitions and events,
 * and writes the sampled pose. Scale is the visible result in the fixture's tests, while later
 * ones follow opacity and position to the component that takes them. The last tests sample tracks
 * directly, with no runtime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Counts the IK calls and the animation events that reach it.
class AnimProbe : public Behaviour {
  LF_COMPONENT(AnimProbe)
 public:
  int ik = 0;
  int events = 0;
  void OnAnimatorIK(int) override { ++ik; }
  void Event() { ++events; }
  // The table makes Event callable by its name, which is how an animation event reaches it.
  static void Methods(MethodTable<AnimProbe>& m) { m.add("Event", &AnimProbe::Event); }
};
LF_REGISTER_COMPONENT(AnimProbe)

AnimationClip Clip(const std::string& name, const std::string& property, std::vector<AnimationKey> keys,
                   const std::string& path = "") {
  // Sets no length, so the clip lasts until its last key.
  AnimationClip c;
  c.name = name;
  c.tracks.push_back(AnimationTrack{path, property, std::move(keys)});
  return c;
}

AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

class Animators : public testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    rt.Install(std::make_unique<AnimationSystem>());
    object = rt.CreateObject("Crosshair");
    object->SetActive(false);  // configure before it wakes
    anim = object->AddComponent<Animator>();
    probe = object->AddComponent<AnimProbe>();
    anim->states = {{"NoAim", "noAim", false, 1}, {"Aim", "aim", false, 1}, {"Damage", "", false, 1}};
    anim->parameters = {{"Show", AnimatorParameterType::Bool, false},
                        {"Hit", AnimatorParameterType::Trigger, false},
                        {"isPlayerDead", AnimatorParameterType::Bool, true}};
    // "aim" grows from scale 1 to 2 in 1 s, so while it plays ScaleX is 1 plus the state's time:
    // 1.5 after five frames of 0.1 s.
    anim->clips = {Clip("noAim", "scale", {{0, {1, 1, 1, 0}}}), Clip("aim", "scale", {{0, {1, 1, 1, 0}}, {1, {2, 2, 1, 0}}})};
  }
  void Wake() { object->SetActive(true); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }
  float ScaleX() const { return object->transform().localScale().x; }

  Runtime rt;
  GameObject* object = nullptr;
  Animator* anim = nullptr;
  AnimProbe* probe = nullptr;
};

TEST_F(Animators, StartsInTheDefaultStateAndPlaysNamedStatesFromTheBeginning) {
  Wake();
  EXPECT_EQ(anim->currentState(), "NoAim");
  anim->Play("Aim");
  EXPECT_EQ(anim->currentState(), "Aim");
  Frames(5);  // half of the 1 s clip
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
  anim->Play("Aim");  // again: from the start
  EXPECT_FLOAT_EQ(anim->stateTime(), 0);
  // No frame has run since Play, so this shows that Play writes the first pose itself.
  EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
  Frames(20);
  EXPECT_NEAR(ScaleX(), 2.0f, 1e-4f) << "a clip that does not loop holds its last key";
  EXPECT_GE(anim->normalizedTime(), 1.0f);
}

TEST_F(Animators, PlayWithoutRestartGoesOnInTheCurrentState) {
  Wake();
  anim->Play("Aim", false);  // from another state: enters it
  // A restart on each turn would set the time back to 0 and leave the scale at 1.1 after the loop.
  // Going on adds up all five frames and gives 1.5.
  for (int i = 0; i < 5; ++i) {
    anim->Play("Aim", false);  // as a per-frame caller would
    Frames(1);
  }
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
  anim->Play("NoAim", false);
  EXPECT_EQ(anim->currentState(), "NoAim");
  EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
}

TEST_F(Animators, TheDefaultStateCanBeNamed) {
  // Set before Wake, because the starting state is entered on waking. Without it the animator
  // would start in "NoAim", the first in the list.
  anim->defaultState = "Aim";
  Wake();
  EXPECT_EQ(anim->currentState(), "Aim");
}

TEST_F(Animators, UnknownNamesAreLoggedOnceAndChangeNothing) {
  Wake();
  anim->Play("Nope");
  anim->Play("Nope");
  EXPECT_EQ(anim->currentState(), "NoAim");
  anim->SetBool("Missing", true);
  EXPECT_FALSE(anim->GetBool("Missing"));
  anim->SetTrigger("Show");  // a bool, not a trigger
  EXPECT_FALSE(anim->GetBool("Show"));
  int lines = 0;
  for (const auto& l : Log::Lines()) lines += l.level == LogLevel::Error && l.text.find("\"Nope\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Missing\""));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Crosshair"));
}

TEST_F(Animators, BoolsKeepTheirValuesAndStartFromTheirDefaults) {
  Wake();
  EXPECT_FALSE(anim->GetBool("Show"));
  EXPECT_TRUE(anim->GetBool("isPlayerDead"));
  anim->SetBool("Show", true);
  anim->SetBool("isPlayerDead", false);
  EXPECT_TRUE(anim->GetBool("Show"));
  EXPECT_FALSE(anim->GetBool("isPlayerDead"));
}

TEST_F(Animators, BoolConditionsMoveBetweenStates) {
  anim->transitions = {Transition("NoAim", "Aim", {{"Show", true}}), Transition("Aim", "NoAim", {{"Show", false}})};
  Wake();
  Frames(1);
  EXPECT_EQ(anim->currentState(), "NoAim");
  anim->SetBool("Show", true);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Aim");
  Frames(3);
  EXPECT_EQ(anim->currentState(), "Aim") << "stays while the condition holds";
  anim->SetBool("Show", false);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "NoAim");
}

TEST_F(Animators, ATriggerIsUsedUpByTheTransitionItFires) {
  anim->transitions = {Transition("any", "Damage", {{"Hit", true}})};
  Wake();
  anim->SetTrigger("Hit");
  // The trigger stays set until a transition uses it, so it can still be read back before the
  // frame.
  EXPECT_TRUE(anim->IsTriggerSet("Hit"));
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Damage");
  EXPECT_FALSE(anim->IsTriggerSet("Hit"));
  // "any" does not re-enter the state it is in unless asked to.
  anim->Play("NoAim");
  anim->SetTrigger("Hit");
  // Withdrawn before a frame sees it; otherwise the "any" transition would lead to "Damage" as it
  // did above.
  anim->ResetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "NoAim");
}

TEST_F(Animators, ExitTimeWaitsForTheClip) {
  AnimatorTransition back = Transition("Aim", "NoAim", {});
  // With no conditions, the exit time alone holds the transition back. It falls halfway through
  // the 1 s clip: four frames reach 0.4 s, too early, and six reach 0.6 s. Neither check sits on
  // the threshold itself, where rounding could decide.
  back.hasExitTime = true;
  back.exitTime = 0.5f;
  anim->transitions = {back};
  Wake();
  anim->Play("Aim");
  Frames(4);
  EXPECT_EQ(anim->currentState(), "Aim");
  Frames(2);
  EXPECT_EQ(anim->currentState(), "NoAim");
}

TEST_F(Animators, ScaledTimeStandsStillAtTimeScaleZeroUnlessUnscaled) {
  Wake();
  anim->Play("Aim");
  rt.time().timeScale = 0;
  Frames(5);
  EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
  // Switched while the state plays: the five frames at time scale 0 are not made up for, and the
  // next five add 0.5 s.
  anim->unscaledTime = true;
  Frames(5);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
}

TEST_F(Animators, LoopingStatesWrapAround) {
  anim->states[1].loop = true;
  Wake();
  anim->Play("Aim");
  Frames(12);  // 1.2 s of a 1 s loop
  EXPECT_NEAR(ScaleX(), 1.2f, 1e-3f);
}

TEST_F(Animators, AnInactiveAnimatorDoesNotMoveAndIkPassRunsPerFrame) {
  Wake();
  anim->Play("Aim");
  Frames(3);
  EXPECT_EQ(probe->ik, 3);
  // Disabling the component stops both the pose and the IK pass, though the object stays active.
  anim->SetEnabled(false);
  const float before = ScaleX();
  Frames(3);
  EXPECT_FLOAT_EQ(ScaleX(), before);
  EXPECT_EQ(probe->ik, 3);
}

TEST_F(Animators, EventsFireOnceWhenTheirTimeIsPassed) {
  AnimationEvent e;
  e.time = 0.25f;
  SceneCall call;
  call.target = Ref<GameObject>(object);
  call.method = "Event";
  e.event.calls.push_back(call);
  anim->clips[1].events.push_back(e);
  Wake();
  anim->Play("Aim");
  // Two frames reach 0.2 s, short of the event at 0.25, and the third passes it. During the twenty
  // after that the clip rests at its end and must not fire again.
  Frames(2);
  EXPECT_EQ(probe->events, 0);
  Frames(1);
  EXPECT_EQ(probe->events, 1);
  Frames(20);
  EXPECT_EQ(probe->events, 1);
  anim->states[1].loop = true;
  // Play starts from 0 again, so the event at 0.25 fires once more. The three from these loops and
  // the one from before make 4.
  anim->Play("Aim");
  Frames(25);  // 2.5 loops: 0.25, 1.25, 2.25
  EXPECT_EQ(probe->events, 4);
}

// A clip fading a UI element: the opacity lands in a group that its
// labels and images multiply their colours by.
TEST(AnimatorOpacity, AClipFadesTheImagesUnderTheObject) {
  Runtime rt;
  rt.Install(std::make_unique<AnimationSystem>());
  GameObject* notice = rt.CreateObject("AdNotLoaded");
  GameObject* icon = rt.CreateObject("Icon", notice);
  auto* image = icon->AddComponent<Image>();
  image->SetColor({1, 1, 1, 0.5f});
  notice->SetActive(false);
  auto* anim = notice->AddComponent<Animator>();
  anim->states = {{"Hidden", "hidden", false, 1}, {"Appear", "appear", false, 1}};
  // Opacity is read from the x of a key. "appear" climbs to 1 in 0.5 s and then holds, so five
  // frames of 0.05 s bring it to 0.5.
  anim->clips = {Clip("hidden", "opacity", {{0, {0, 0, 0, 0}}}),
                 Clip("appear", "opacity", {{0, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}, {2, {1, 0, 0, 0}}})};
  notice->SetActive(true);
  // No CanvasGroup was added above, so the animator made it on waking, and the opacity of "hidden"
  // already applies before the first frame.
  ASSERT_NE(notice->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0);
  anim->Play("Appear");
  for (int i = 0; i < 5; ++i) rt.Frame(0.05f);
  EXPECT_NEAR(image->EffectiveColor().a, 0.25f, 1e-3f);  // halfway up, times its own 0.5
  for (int i = 0; i < 5; ++i) rt.Frame(0.05f);
  EXPECT_NEAR(image->EffectiveColor().a, 0.5f, 1e-3f);
  EXPECT_EQ(notice->GetComponents<CanvasGroup>().size(), 1u) << "one group, made once";
}

TEST(AnimatorProperties, PositionGoesToTheRectOrTheTransform) {
  Runtime rt;
  GameObject* root = rt.CreateObject("Root");
  GameObject* label = rt.CreateObject("Label", root);
  auto* rect = label->AddComponent<RectTransform>();
  GameObject* prop = rt.CreateObject("Prop", root);
  root->SetActive(false);
  auto* anim = root->AddComponent<Animator>();
  anim->states = {{"Move", "move", false, 1}};
  AnimationClip clip = Clip("move", "position", {{0, {0, 0, 0, 0}}, {1, {100, 50, 0, 0}}}, "Label");
  clip.tracks.push_back(AnimationTrack{"Prop", "position", {{0, {0, 0, 0, 0}}, {1, {0, 2, -4, 0}}}});
  clip.tracks.push_back(AnimationTrack{"Label", "color", {{0, {1, 0, 0, 1}}}});  // no graphic: logged
  anim->clips = {clip};
  root->SetActive(true);
  // No AnimationSystem is installed, so the test moves the animator on itself. Half of the 1 s
  // clip gives half of each end value: (100, 50) becomes (50, 25), and (0, 2, -4) becomes (0, 1,
  // -2).
  anim->Advance(0.5f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(50, 25));
  EXPECT_EQ(label->transform().localPosition(), Vec3(0));
  EXPECT_EQ(prop->transform().localPosition(), Vec3(0, 1, -2));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"color\""));
}

// A driven object may go, come back under its name, or gain a component
// that takes its values while the clip plays: each frame drives what is there.
TEST(AnimatorProperties, TheDrivenObjectIsWhateverIsThereThisFrame) {
  Runtime rt;
  rt.Install(std::make_unique<AnimationSystem>());
  GameObject* root = rt.CreateObject("Root");
  GameObject* part = rt.CreateObject("Part", root);
  root->SetActive(false);
  auto* anim = root->AddComponent<Animator>();
  anim->states = {{"Move", "move", true, 1}};
  anim->clips = {Clip("move", "position", {{0, {10, 20, 0, 0}}}, "Part")};
  root->SetActive(true);
  rt.Frame(0.1f);
  EXPECT_EQ(part->transform().localPosition(), Vec3(10, 20, 0));

  rt.Destroy(part);
  rt.Frame(0.1f);  // gone at the end of this frame
  rt.Frame(0.1f);  // nothing to drive: nothing happens
  // The path is what ties the track to its target, so a new object under the same name is driven
  // from the next frame.
  GameObject* again = rt.CreateObject("Part", root);
  rt.Frame(0.1f);
  EXPECT_EQ(again->transform().localPosition(), Vec3(10, 20, 0));

  GameObject* third = rt.CreateObject("Part", root);  // a namesake after it changes nothing
  auto* rect = again->AddComponent<RectTransform>();
  // Zeroed so that a further write to the transform would show.
  again->transform().SetLocalPosition({0, 0, 0});
  rt.Frame(0.1f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20));
  EXPECT_EQ(again->transform().localPosition(), Vec3(0));  // the rect takes it now
  // Two children are now called "Part", and the path leads to the earlier one.
  EXPECT_EQ(third->transform().localPosition(), Vec3(0));
}

TEST(AnimationTrack, SamplesBlendLinearlyAndHoldAtTheEnds) {
  AnimationTrack t{"", "alpha", {{0.5f, {0, 0, 0, 0}}, {1.5f, {1, 2, 0, 0}}, {2, {1, 2, 0, 0}}}};
  struct C {
    float time;
    float x;
  };
  // Time 0 lies before the first key and 9 after the last, so both hold an end value. Time 1 is
  // halfway between the keys at 0.5 and 1.5 and gives 0.5.
  for (const C& c : {C{0, 0}, C{0.5f, 0}, C{1, 0.5f}, C{1.5f, 1}, C{9, 1}}) EXPECT_FLOAT_EQ(t.Sample(c.time).x, c.x) << c.time;
  AnimationClip clip;
  clip.tracks = {t};
  EXPECT_FLOAT_EQ(clip.Duration(), 2);
  // Until now the last key, at 2, set the duration; a longer length takes its place.
  clip.length = 3;
  EXPECT_FLOAT_EQ(clip.Duration(), 3);
}

// A player keeps where its last sample fell; wherever the next one falls
// (on, forward by a frame, on a key, back round a loop, far ahead, before
// the first key or past the last) it is the value looked up afresh.
TEST(AnimationTrack, ASampleFromWhereTheLastFellIsTheSameValue) {
  AnimationTrack t{"", "position", {}};
  // Thirteen keys from 0.2 to 1.4 with uneven values, so a sample taken between the wrong two keys
  // is unlikely to match by chance.
  for (int k = 0; k <= 12; ++k) t.keys.push_back({0.1f * float(k) + 0.2f, {std::sin(float(k)), 0.37f * float(k), std::cos(float(k * k)), 0}});
  t.keys.push_back({1.4f, {7, 7, 7, 0}});  // two keys at one time: a cut
  // The times written as 0.1f * 2 + 0.2f repeat the sum that placed the keys, so they land on a
  // key exactly, where a rounded literal might fall just beside it.
  const float times[] = {0.25f, 0.27f, 0.3f, 0.31f, 0.45f, 0.5f, 1.39f, 1.4f, 1.41f, 0.21f, 0.9f,
                         0.9f,  0.1f,  0.2f, 1.3f,  9.0f, 0.35f, 0.7f, 0.35f, 1.4f, 0.2001f, 0.45f, 0.1f * 2 + 0.2f,
                         0.75f, 0.1f * 5 + 0.2f};
  uint32_t hint = 0;
  // One hint runs through the whole list, so each sample starts from where the previous one left
  // it. The lookup without a hint is the reference, and the two must be exactly equal.
  for (float time : times) {
    const Vec4 kept = t.Sample(time, hint);
    EXPECT_EQ(kept, t.Sample(time)) << "at " << time;
  }
  // The track has 14 keys, so this hint points far past its end. Sample must still find the right
  // pair of keys.
  uint32_t stale = 9999;  // a hint from a longer track
  EXPECT_EQ(t.Sample(0.65f, stale), t.Sample(0.65f));
}

}  // namespace
}  // namespace lf::test
