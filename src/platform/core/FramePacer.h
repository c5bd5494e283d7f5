#pragma once
// Holds frames to a steady rate where nothing else does (the swap does not
// wait for the display): after each frame, sleeps until the next frame is
// due. Deadlines advance by whole intervals, so one slow frame does not
// make the next ones hurry, and a frame that overran by more than an
// interval starts the count afresh instead of racing to catch up.
#include <functional>

namespace lf::platform {

class FramePacer {
 public:
  using Clock = std::function<double()>;         // seconds, steadily increasing
  using Sleep = std::function<void(double)>;     // seconds to wait
  // The steady clock and a real sleep.
  FramePacer();
  FramePacer(Clock clock, Sleep sleep);

  // Frames per second to hold; 0 (the default) lets frames run free.
  void SetRate(double framesPerSecond);
  double rate() const { return rate_; }
  // Called once a frame is shown: waits until the next one is due.
  void FrameDone();

 private:
  Clock clock_;
  Sleep sleep_;
  double rate_ = 0;
  double next_ = -1;  // when the next frame is due; < 0 before the first
};

}  // namespace lf::platform
