// When the game may rest: still for a second without input, and awake again
// at the first input or movement; and what counts as standing still.
#include <gtest/gtest.h>

#include <vector>

#include "app/runtime/IdleThrottle.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "ui/Loading.h"

namespace lf::app {
namespace {

using platform::Animator;
using platform::AnimatorState;
using platform::GameObject;
using platform::Runtime;

struct Tick {
  bool input, still;
  double seconds;
  bool resting;  // expected after the frame
};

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
  auto* a = rt.CreateObject("Menu")->AddComponent<Animator>();
  a->unscaledTime = true;
  AnimatorState state;
  state.name = "Show";
  state.clip = "show";
  state.loop = loop;
  a->states = {state};
  a->clips.resize(1);
  a->clips[0].name = "show";
  a->clips[0].length = 1;
  a->Play("Show");
  return a;
}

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
    EXPECT_EQ(IdleThrottle::StandsStill(rt, c.background), c.still);
  }
}

}  // namespace
}  // namespace lf::app
