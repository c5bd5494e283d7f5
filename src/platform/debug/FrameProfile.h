#pragma once
// Where each frame's time went, kept for the last kHistory frames while
// the inspector shows it: the engine's services are timed by probes placed
// around them in the runtime's service order, the rest of the frame is
// the game's logic. While off, a probe's hooks return at once.
//
//   rt.Install(profile.Probe(FrameProfile::Physics, true));
//   rt.Install(std::make_unique<Physics>(rt));
//   rt.Install(profile.Probe(FrameProfile::Physics, false));
//   ... profile.FrameDone(secondsOfTheWholeFrame);
#include <array>
#include <chrono>
#include <memory>

#include "platform/core/Subsystem.h"

namespace lf::platform {

class FrameProfile {
 public:
  enum Part { Logic, Physics, Navigation, Animation, Render, kParts };
  static constexpr int kHistory = 240;
  static const char* Name(Part part);

  // A probe opens (start) or closes the span of `part`; every hook of the
  // services between the two counts to it.
  std::unique_ptr<Subsystem> Probe(Part part, bool start);

  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // Adds time to a part of this frame from outside the runtime's frame.
  void Add(Part part, double seconds);
  // The frame took `seconds` in all; what the probes did not claim is logic.
  void FrameDone(double seconds);

  // Milliseconds of frame `age` frames ago (0: the last finished one).
  float Milliseconds(Part part, int age) const;
  float TotalMilliseconds(int age) const;
  // Mean over the kept frames.
  float MeanMilliseconds(Part part) const;
  int frames() const { return count_; }
  // The history of a part, oldest first, for plotting.
  std::array<float, kHistory> Series(Part part) const;

 private:
  friend class ProfileProbe;
  using Clock = std::chrono::steady_clock;
  bool enabled_ = false;
  std::array<double, kParts> current_{};
  std::array<Clock::time_point, kParts> opened_{};
  std::array<std::array<float, kParts + 1>, kHistory> history_{};  // the last slot: the whole frame
  int next_ = 0, count_ = 0;
};

}  // namespace lf::platform
