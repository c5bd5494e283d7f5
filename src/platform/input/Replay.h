#pragma once
// A replay: what a run of the game started from and every input it took,
// frame by frame, with each frame's time step. Played back on the same
// version of the game it makes the same run, to the last bit of the state.
//
// The file is JSON:
//   {"replay": 1, "version": "0.9.0", "seed": 42,
//    "scene": "Level", "sceneText": "...",       // sceneText: a scene from a file
//    "mode": 3, "progression": 4,                // 0: none asked for
//    "window": [1280, 720], "screen": [1280, 720],
//    "store": [{"key": "GCash", "int": 120}, {"key": "GVolume", "float": 0.5}],
//    "houseAds": "...",                          // the house ad settings file, if any
//    "frames": [0.016667, 0.016701, ...],        // time step of frame 1, 2, ...
//    "events": [{"frame": 3, "at": "between", "kind": "button",
//                "name": "SprintBtn", "on": true, "n": -2}, ...]}
// Events keep their order within a frame and phase. Kinds and what they
// take: see InputEvent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace lf::platform {

inline constexpr int kReplayFormat = 1;
// About 19 days of frames at 60 a second; files above kMaxReplayBytes are refused.
inline constexpr size_t kMaxReplayFrames = 100'000'000;
inline constexpr size_t kMaxReplayBytes = 256u << 20;

struct StoredValue {
  std::string key;
  bool isFloat = false;
  int intValue = 0;
  float floatValue = 0;
  bool operator==(const StoredValue&) const = default;
};

struct RecordedEvent {
  long frame = 1;
  InputEvent::Phase phase = InputEvent::Phase::Between;
  InputEvent event;
  bool operator==(const RecordedEvent&) const = default;
};

struct Replay {
  std::string version;
  uint64_t seed = 1;
  std::string scene;
  std::string sceneText;  // empty: the scene comes from the content
  int mode = 0;
  int progression = 0;
  int windowWidth = 1280;
  int windowHeight = 720;
  Vec2 screen{1280, 720};
  std::vector<StoredValue> store;
  std::string houseAds;  // empty: there was no settings file
  std::vector<float> frames;
  std::vector<RecordedEvent> events;  // by frame, then phase, then as taken
  bool operator==(const Replay&) const = default;
};

std::string ReplayText(const Replay& replay);
// False with `error` naming the file and the JSON path of the first fault.
// A replay of another version is refused with a message that names both.
bool ParseReplay(const std::string& text, const std::string& label, std::string_view version, Replay& out,
                 std::string& error);
bool LoadReplay(const std::string& path, std::string_view version, Replay& out, std::string& error);
// Writes through a file beside `path` and a rename, so a failed write
// leaves no half replay behind.
bool SaveReplay(const std::string& path, const Replay& replay, std::string& error);

const char* KindName(InputEvent::Kind kind);
const char* PhaseName(InputEvent::Phase phase);

}  // namespace lf::platform
