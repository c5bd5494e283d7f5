#pragma once
// Lets the game rest while the player does. Once the game stands still
// (paused, in the background, or on a screen of interface alone such as
// the main menu, with nothing on it moving) and no input has come for a
// second, frames are drawn at a low rate and the wait between them ends at
// the next input, so a click is still answered at once. Any input, or
// anything moving again, brings the full rate back.
namespace lf::platform {
class Runtime;
}

namespace lf::app {

class IdleThrottle {
 public:
  static constexpr double kQuietSeconds = 1.0;  // without input before resting
  static constexpr double kRestRate = 4;        // frames per second while resting
  // A timer due this soon keeps the full rate, so it fires on time.
  static constexpr double kTimerLead = 2 / kRestRate;

  // Once a frame: whether any input (or window event) came in it, whether
  // the game stands still, and the real seconds since the last frame.
  void Frame(bool input, bool still, double seconds);
  bool resting() const { return resting_; }

  // Never while a loading screen fills its bar. Otherwise: in the
  // background; or paused (time scale 0 or the app paused) with no
  // animator on real time moving (menus over a paused game); or, with time
  // running, a screen without a camera whose animators, timers and
  // particles are all at rest. Either way also nothing changed in the
  // interface's picture this frame, no ad going on by itself (an answer on
  // its way, a countdown) and no work posted for the next frame. Music
  // does not count.
  static bool StandsStill(platform::Runtime& rt, bool background);

 private:
  double quiet_ = 0;
  bool resting_ = false;
};

}  // namespace lf::app
