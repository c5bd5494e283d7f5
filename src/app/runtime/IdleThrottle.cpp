#include "app/runtime/IdleThrottle.h"

#include <vector>

#include "platform/ads/AdService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "ui/Loading.h"

namespace lf::app {

void IdleThrottle::Frame(bool input, bool still, double seconds) {
  if (input || !still) quiet_ = 0;
  else quiet_ += seconds > 0 ? seconds : 0;
  resting_ = still && quiet_ >= kQuietSeconds;
}

namespace {

// A panel sliding in, a fade between states, a looping pulse. While the
// game's time stands still only animators on real time move.
bool Moves(const platform::Animator& a, bool timeRuns) {
  if (!a.isActiveAndEnabled() || (!timeRuns && !a.unscaledTime)) return false;
  if (a.inTransition()) return true;
  for (const platform::AnimatorState& state : a.states)
    if (state.name == a.currentState()) return !state.clip.empty() && (state.loop || a.normalizedTime() < 1);
  return false;
}

// While time runs, what goes on by itself off the interface's picture: a
// delayed call or routine about to wake, particles in the air.
bool TimeMovesSomething(platform::Runtime& rt) {
  if (rt.NextTimerIn() < IdleThrottle::kTimerLead) return true;
  static thread_local std::vector<platform::ParticleEmitter*> emitters;
  rt.FindAll(emitters);
  for (const platform::ParticleEmitter* e : emitters)
    if (e->isActiveAndEnabled() && e->isAlive()) return true;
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
  const bool timeRuns = !t.appPaused && t.timeScale > 0;
  auto* ui = rt.Get<platform::UISystem>();
  if (timeRuns) {
    // With time running only a screen of interface alone may rest (the
    // menu): no view of the world, and an interface that tells when its
    // picture changes.
    if (!ui || !ui->pictureKnown() || platform::RenderSystem::ActiveCamera(rt)) return false;
    if (TimeMovesSomething(rt)) return false;
  }
  static thread_local std::vector<platform::Animator*> animators;
  rt.FindAll(animators);
  for (const platform::Animator* a : animators)
    if (Moves(*a, timeRuns)) return false;
  if (ui && ui->pictureChanged()) return false;
  if (auto* ads = rt.Get<platform::ads::AdService>(); ads && ads->Moving()) return false;
  // Work handed over from another thread runs at the start of the next frame.
  return rt.mainThread().pending() == 0;
}

}  // namespace lf::app
