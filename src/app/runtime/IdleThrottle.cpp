#include "app/runtime/IdleThrottle.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "ui/Loading.h"

namespace lf::app {

void IdleThrottle::Frame(bool input, bool still, double seconds) {
  if (input || !still) quiet_ = 0;
  else quiet_ += seconds > 0 ? seconds : 0;
  resting_ = still && quiet_ >= kQuietSeconds;
}

namespace {

// A panel sliding in, a fade between states, a looping pulse.
bool MovesOnRealTime(const platform::Animator& a) {
  if (!a.unscaledTime || !a.isActiveAndEnabled()) return false;
  if (a.inTransition()) return true;
  for (const platform::AnimatorState& state : a.states)
    if (state.name == a.currentState()) return !state.clip.empty() && (state.loop || a.normalizedTime() < 1);
  return false;
}

}  // namespace

bool IdleThrottle::StandsStill(platform::Runtime& rt, bool background) {
  // A loading screen's bar moves by frames, and one often opens from a
  // paused level (the end screens, the pause panel's Main Menu): resting
  // would stretch a second's load to many.
  static thread_local std::vector<Loading*> loading;
  rt.FindAll(loading);
  for (const Loading* l : loading)
    if (l->isActiveAndEnabled()) return false;
  if (background) return true;
  const platform::Time& t = rt.time();
  if (!t.appPaused && t.timeScale > 0) return false;
  static thread_local std::vector<platform::Animator*> animators;
  rt.FindAll(animators);
  for (const platform::Animator* a : animators)
    if (MovesOnRealTime(*a)) return false;
  return true;
}

}  // namespace lf::app
