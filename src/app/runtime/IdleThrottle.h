#pragma once
// Lets the game rest while the player does. Once the game stands still
// (paused, or in the background, with no menu animation running) and no
// input has come for a second, frames are drawn at a low rate and the wait
// between them ends at the next input, so a click is still answered at
// once. Any input, or the game moving again, brings the full rate back.
namespace lf::platform {
class Runtime;
}

namespace lf::app {

class IdleThrottle {
 public:
  static constexpr double kQuietSeconds = 1.0;  // without input before resting
  static constexpr double kRestRate = 4;        // frames per second while resting

  // Once a frame: whether any input (or window event) came in it, whether
  // the game stands still, and the real seconds since the last frame.
  void Frame(bool input, bool still, double seconds);
  bool resting() const { return resting_; }

  // Paused (time scale 0 or the app paused) or in the background, and no
  // animator that runs on real time (menus over a paused game) moving, and
  // no loading screen filling its bar.
  static bool StandsStill(platform::Runtime& rt, bool background);

 private:
  double quiet_ = 0;
  bool resting_ = false;
};

}  // namespace lf::app
