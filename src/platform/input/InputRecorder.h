#pragma once
// Records a run as a replay: the caller fills in what the run started from
// (seed, scene, stored values), hands over each frame's time step before
// the frame, and the touch-controls layer reports every input it takes.
// Install it before every other service, so its frame hooks run first.
#include "platform/core/Subsystem.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Replay.h"

namespace lf::platform {

// Runs longer than this are not kept further (about 4 hours at 60 a
// second, or some 4 million inputs, about 250 MB): what was kept, whole
// frames only, still plays up to where keeping stopped.
struct RecordingLimits {
  size_t frames = 60 * 60 * 60 * 4;
  size_t events = size_t(4) << 20;
};

class InputRecorder : public Subsystem, public InputJournal {
 public:
  using Limits = RecordingLimits;
  explicit InputRecorder(Replay start, Limits limits = {}) : replay_(std::move(start)), limits_(limits) {}

  // The run so far; its frames and events grow as it goes.
  const Replay& replay() const { return replay_; }
  Replay& replay() { return replay_; }
  // Before Runtime::Frame: the time step the frame is given.
  void FrameStarting(float deltaSeconds);
  // The app's own inputs (focus lost, fullscreen), in whatever phase it is.
  void NoteApp(const InputEvent& event) { Note(event); }
  bool full() const { return full_; }

  // ---- InputJournal ----------------------------------------------------------
  void Note(const InputEvent& event) override;
  void ControlsRolled() override { phase_ = InputEvent::Phase::Late; }

  // ---- Subsystem -------------------------------------------------------------
  void BeginFrame(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;

 private:
  void StopKeeping();
  Replay replay_;
  Limits limits_;
  InputEvent::Phase phase_ = InputEvent::Phase::Between;
  bool screenKnown_ = false;
  bool full_ = false;
};

}  // namespace lf::platform
