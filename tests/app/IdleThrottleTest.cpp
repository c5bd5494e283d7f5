// When the game may rest: still for a second without input, and awake again
// at the first input or movement; and what counts as standing still.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/runtime/IdleThrottle.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/Loading.h"

namespace lf::app {
namespace {

using platform::Animator;
using platform::AnimatorState;
using platform::GameObject;
using platform::Runtime;

// One call of IdleThrottle::Frame and the answer expected right after it.
struct Tick {
  bool input, still;
  double seconds;
  bool resting;  // expected after the frame
};

// The still time adds up over frames: 0.5 + 0.49 = 0.99 is not yet enough, and 0.02 more makes
// 1.01, so the game rests. Input or movement sets the sum back to nothing: after 0.9 and an input,
// another 0.9 does not rest, but 0.2 on top does.
TEST(IdleThrottle, RestsOnlyAfterASecondStillWithoutInput) {
  const struct {
    const char* label;
    std::vector<Tick> ticks;
  } cases[] = {
      {"still and quiet for a second", {{false, true, 0.5, false}, {false, true, 0.49, false}, {false, true, 0.02, true}}},
      {"input starts the second again",
       {{false, true, 0.9, false}, {true, true, 0.05, false}, {false, true, 0.9, false}, {false, true, 0.2, true}}},
      {"moving starts it again", {{false, true, 0.9, false}, {false, false, 0.05, false}, {false, true, 0.9, false}}},
      {"input wakes a resting game at once", {{false, true, 1.5, true}, {true, true, 0.1, false}}},
      {"playing never rests", {{false, false, 5.0, false}, {false, false, 5.0, false}}},
      {"a clock that steps back counts nothing", {{false, true, -3.0, false}, {false, true, 0.5, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh throttle for each case, so no still time carries over from the case before.
    IdleThrottle idle;
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      const Tick& t = c.ticks[i];
      idle.Frame(t.input, t.still, t.seconds);
      EXPECT_EQ(idle.resting(), t.resting) << "after frame " << i;
    }
  }
}

// A menu animator on real time, in a state of a one-second clip.
Animator* MenuAnimator(Runtime& rt, bool loop) {
  // The animator is built by hand, with no scene or asset. The state finds its clip by name, so
  // both must say "show", and the states and clips have to be in place before Play.
  auto* a = rt.CreateObject("Menu")->AddComponent<Animator>();
  // Real time keeps running at a time scale of 0, which is how a menu can still move over a paused
  // level.
  a->unscaledTime = true;
  AnimatorState state;
  state.name = "Show";
  state.clip = "show";
  state.loop = loop;
  a->states = {state};
  a->clips.resize(1);
  a->clips[0].name = "show";
  // With a length of 1, advancing by 0.3 leaves a one-shot part-way and advancing by 1.5 takes it
  // past its end.
  a->clips[0].length = 1;
  a->Play("Show");
  return a;
}

// Time standing still is not enough: a time scale of 0, a paused app or the background each stop
// the game, but an animator on real time that has not finished still counts as movement. A loop
// has no end, so it always does.
TEST(IdleThrottle, StandsStillWhenPausedAndNoMenuMoves) {
  const struct {
    const char* label;
    float timeScale;
    bool appPaused, background;
    int animator;  // 0 none, 1 a one-shot part-way, 2 a one-shot ended, 3 a loop, 4 a one-shot on game time
    bool still;
  } cases[] = {
      {"playing", 1, false, false, 0, false},
      {"paused", 0, false, false, 0, true},
      {"the app paused (an ad)", 1, true, false, 0, true},
      {"in the background while playing", 1, false, true, 0, true},
      {"paused, a menu sliding in", 0, false, false, 1, false},
      {"paused, the menu has arrived", 0, false, false, 2, true},
      {"paused, a pulsing menu", 0, false, false, 3, false},
      {"paused, an animation on game time", 0, false, false, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Runtime rt;
    rt.time().timeScale = c.timeScale;
    rt.time().appPaused = c.appPaused;
    if (c.animator) {
      Animator* a = MenuAnimator(rt, c.animator == 3);
      // Switched after Play, so the animator is part-way as in case 1; only its clock differs.
      // Game time is stopped here, so it cannot move and the game stands still.
      if (c.animator == 4) a->unscaledTime = false;
      a->Advance(c.animator == 2 ? 1.5f : 0.3f);
    }
    EXPECT_EQ(IdleThrottle::StandsStill(rt, c.background), c.still);
  }
}

// A loading screen fills its bar frame by frame, so the game never rests
// while one shows, even when it opened over a paused level.
TEST(IdleThrottle, NeverStandsStillWhileALoadingScreenShows) {
  const struct {
    const char* label;
    float timeScale;
    bool background;
    bool loadingShown;
    bool still;
  } cases[] = {
      {"paused, loading the next level", 0, false, true, false},
      {"paused, the loading screen hidden", 0, false, false, true},
      {"in the background while loading", 1, true, true, false},
      {"in the background, nothing loading", 1, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Runtime rt;
    rt.time().timeScale = c.timeScale;
    GameObject* screen = rt.CreateObject("Loading");
    screen->AddComponent<Loading>();
    screen->SetActive(c.loadingShown);
    // No frame has been run, so the answer rests on whether the screen's object is active now.
    // Being in the background does not override it: case three is still false.
    EXPECT_EQ(IdleThrottle::StandsStill(rt, c.background), c.still);
  }
}

// The seconds are a parameter and not a capture, so the coroutine keeps its own copy while it
// waits.
platform::Routine WaitThen(float seconds) { co_await platform::WaitSeconds{seconds}; }
platform::Routine EveryFrame() {
  for (;;) co_await platform::NextFrame{};
}

// The main menu: time runs, a canvas with a label, and nothing else unless
// the case adds it.
TEST(IdleThrottle, AScreenOfInterfaceAloneStandsStillOnlyWhileNothingOnItMoves) {
  const struct {
    const char* label;
    std::function<void(Runtime&, GameObject& menu)> add;
    bool still;
    bool betweenFrames = false;  // as another thread posts work: after the frame's start
  } cases[] = {
      {"the menu at rest", [](Runtime&, GameObject&) {}, true},
      {"a label that changes", [](Runtime&, GameObject& menu) { menu.GetComponent<platform::Text>()->SetText("1"); },
       false},
      {"a camera on the world", [](Runtime& rt, GameObject&) { rt.CreateObject("View")->AddComponent<platform::Camera>(); },
       false},
      {"a menu animation on game time",
       [](Runtime& rt, GameObject&) {
         Animator* a = MenuAnimator(rt, false);
         a->unscaledTime = false;
         a->Advance(0.3f);
       },
       false},
      {"a menu animation that has ended",
       [](Runtime& rt, GameObject&) {
         Animator* a = MenuAnimator(rt, false);
         a->unscaledTime = false;
         a->Advance(1.5f);
       },
       true},
      {"a routine about to wake",
       [](Runtime& rt, GameObject& menu) {
         rt.StartRoutine(*menu.GetComponent<platform::Text>(), WaitThen(0.3f));
       },
       false},
      {"a routine waking in five seconds",
       [](Runtime& rt, GameObject& menu) { rt.StartRoutine(*menu.GetComponent<platform::Text>(), WaitThen(5)); }, true},
      {"a routine going on every frame",
       [](Runtime& rt, GameObject& menu) { rt.StartRoutine(*menu.GetComponent<platform::Text>(), EveryFrame()); },
       false},
      {"particles in the air",
       [](Runtime& rt, GameObject&) { rt.CreateObject("Sparks")->AddComponent<platform::ParticleEmitter>()->Emit(3); },
       false},
      {"work posted for the next frame", [](Runtime& rt, GameObject&) { rt.Post([] {}); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Runtime rt;
    auto& ui = rt.Install(std::make_unique<platform::UISystem>());
    // Set before the first frame, so the interface system follows changes to its picture from the
    // start.
    ui.watchPicture = true;
    GameObject* menu = rt.CreateObject("Menu");
    menu->AddComponent<platform::Canvas>();
    menu->AddComponent<platform::RectTransform>();
    menu->AddComponent<platform::Text>()->SetText("Choose your next job");
    // The first frame has a newly made menu to show; in the second nothing is new. The assertion
    // then proves the menu is still before a case disturbs it, so a false answer later comes from
    // what the case added.
    rt.Frame(0.016f);
    rt.Frame(0.016f);
    ASSERT_TRUE(IdleThrottle::StandsStill(rt, false)) << "the bare menu";
    // Most cases act before the frame, so the frame sees their change. Posted work must come after
    // it: a frame would run the work, and nothing would be left waiting when StandsStill is asked.
    if (!c.betweenFrames) c.add(rt, *menu);
    rt.Frame(0.016f);
    if (c.betweenFrames) c.add(rt, *menu);
    EXPECT_EQ(IdleThrottle::StandsStill(rt, false), c.still);
  }
  // Without an interface system there is nothing to say that the picture is unchanged, so the
  // answer falls to false while time runs.
  Runtime bare;
  EXPECT_FALSE(IdleThrottle::StandsStill(bare, false)) << "time running and no interface that tells its picture";
}

}  // namespace
}  // namespace lf::app
