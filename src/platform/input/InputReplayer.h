#pragma once
// Plays a replay into the touch-controls layer: each input at the point of
// its frame where it was taken, the devices not listened to meanwhile. The
// caller runs the frames with frameTime(n) and calls ApplyBetween before
// each. Install it before every other service, so its hooks run first.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/Replay.h"

namespace lf::platform {

class TouchControls;

class InputReplayer : public Subsystem {
 public:
  // `app` takes the app's own kinds (focus lost, fullscreen); Screen is
  // handed to the interface here.
  InputReplayer(Replay replay, std::function<void(const InputEvent&)> app)
      : replay_(std::move(replay)), app_(std::move(app)) {}

  const Replay& replay() const { return replay_; }
  long frames() const { return long(replay_.frames.size()); }
  // The time step of frame n (counted from 1).
  float frameTime(long n) const { return replay_.frames[size_t(n - 1)]; }
  // The inputs taken before frame n began.
  void ApplyBetween(Runtime& rt, long n) { ApplyUpTo(rt, n, InputEvent::Phase::Between); }
  // Presses that found no button: the run went another way than recorded.
  const std::vector<std::string>& divergences() const { return divergences_; }

  // ---- Subsystem -------------------------------------------------------------
  void BeginFrame(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;

 private:
  void ApplyUpTo(Runtime& rt, long frame, InputEvent::Phase phase);

  Replay replay_;
  std::function<void(const InputEvent&)> app_;
  size_t next_ = 0;
  std::vector<std::string> divergences_;
};

}  // namespace lf::platform
