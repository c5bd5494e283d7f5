/*
 * Waits after each frame until a stored deadline, with the clock and the sleep passed in as
 * functions.
 */
#include "platform/core/FramePacer.h"

#include <chrono>
#include <thread>

namespace lf::platform {

FramePacer::FramePacer()
    : FramePacer(
          [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::SetRate(double framesPerSecond) {
  rate_ = framesPerSecond > 0 ? framesPerSecond : 0;
  next_ = -1;
}

void FramePacer::FrameDone() {
  if (rate_ <= 0) return;
  const double interval = 1.0 / rate_;
  const double now = clock_();
  // At 50 frames per second the interval is 0.02. With next_ at 1.00, a now of 1.01 skips the
  // sleep and sets 1.02, while 1.03 restarts at 1.05.
  if (next_ < 0 || now - next_ > interval) {
    next_ = now + interval;  // the first frame, or far behind: count from here
  } else {
    if (next_ > now) sleep_(next_ - now);
    next_ += interval;
  }
}

}  // namespace lf::platform
