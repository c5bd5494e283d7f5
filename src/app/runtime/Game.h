#pragma once
// One run of the game: opens the progress store, installs the platform
// services into a runtime, loads the first scene and drives frames, with a
// window or headless. main() and the scenario tests both use it.
#include <memory>
#include <string>

#include "app/runtime/IdleThrottle.h"
#include "app/runtime/LaunchOptions.h"
#include "platform/core/FramePacer.h"
#include "platform/core/FrameSplit.h"

namespace lf::platform {
class DevTools;
class InputRecorder;
class InputReplayer;
struct InputEvent;
struct Replay;
class Runtime;
class KeyValueStore;
class Window;
class Renderer;
}  // namespace lf::platform

namespace lf {
class Autopilot;
}

namespace lf::app {

class ScriptPlayer;

class Game {
 public:
  explicit Game(LaunchOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Everything up to the first scene; false with `error` when the game
  // cannot start (no window, a bad scene or script).
  bool Start(std::string& error);
  // One frame: events and input, then the runtime's frame.
  void Step();
  // Start, the frames the options ask for (or until the window closes),
  // the state dump; returns the process exit code.
  int Run();

  platform::Runtime& runtime() { return *runtime_; }
  platform::KeyValueStore& store() { return *store_; }
  const LaunchOptions& options() const { return options_; }
  bool quitRequested() const { return quit_; }
  // The window lost the player's focus: a level in play pauses through the
  // level manager, as with its pause button; anything else is left alone.
  void PauseOnFocusLoss();
  // The bot playing this run, if one does.
  Autopilot* autopilot() const { return autopilot_; }
  // Input-script presses that found no button.
  std::vector<std::string> scriptFailures() const;
  // The run recorded so far (with --record, and in a window for F9); null otherwise.
  const platform::InputRecorder* recorder() const { return recorder_; }
  // F9: the run so far as a replay file in the data directory; its path,
  // or "" with `error`.
  std::string SaveReplayNow(std::string& error);

 private:
  void InstallServices();
  // --replay: reads the replay and takes its start (seed, scene, window,
  // stored values) into the options; the run keeps its files apart.
  bool PrepareReplay(std::string& error);
  void StartRecording();
  // The app's own inputs, recorded and replayed alike.
  void ApplyAppInput(const platform::InputEvent& event);
  void NoteApp(const platform::InputEvent& event);
  // --inspect's object once it exists; a warning when an edit leaves the recording behind.
  void InspectAsked();
  bool LoadFirstScene(std::string& error);
  void PumpEvents();
  void UpdatePointerCapture();
  bool TakeScreenshot(std::string& error);
  // F11 or Alt+Enter; the choice is kept for the next start.
  void ToggleFullscreen();

  LaunchOptions options_;
  platform::FrameSplit frameSplit_;  // with --frame-stats
  std::unique_ptr<platform::KeyValueStore> store_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Runtime> runtime_;
  platform::Renderer* renderer_ = nullptr;
  ScriptPlayer* script_ = nullptr;
  platform::InputRecorder* recorder_ = nullptr;
  platform::InputReplayer* replayer_ = nullptr;
  std::unique_ptr<platform::DevTools> inspector_;  // F1, in a window
  bool editWarned_ = false;
  std::unique_ptr<platform::Replay> replay_;  // the replay to play, until the player takes it
  std::string replayDataDir_;                 // where a replay's run keeps its files, removed at the end
  Autopilot* autopilot_ = nullptr;
  bool quit_ = false;
  bool pointerFreed_ = false;  // the player let go of the mouse (Tab) to use on-screen controls
  unsigned long long lastTicks_ = 0;
  platform::FramePacer pacer_;
  // Resting while the player does: a low rate whose waits end at the next event.
  IdleThrottle idle_;
  platform::FramePacer restPacer_;
  bool sawEvent_ = false;    // an event came in this frame
  bool background_ = false;  // the window is minimised or hidden
};

}  // namespace lf::app
