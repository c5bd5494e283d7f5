#pragma once
// Game time of the running frame. `deltaTime` is scaled; inside a fixed
// step it reads as the fixed step time.

namespace lf::platform {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame (fixed step time in FixedUpdate)
  float unscaledDeltaTime = 0;  // real seconds of this frame, after the cap
  float fixedDeltaTime = 0.02f; // physics step time, scaled time
  float timeScale = 1;          // 0 stops game time
  float maximumDeltaTime = 0.1f;// frame time cap, so a stall does not burst physics
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  // Real seconds without the cap: for clocks the player reads against a
  // watch (an ad's countdown), which must not slow down when frames are
  // far apart (a resting game draws four a second).
  float realDeltaTime = 0;
  double realTime = 0;
  long frameCount = 0;
  bool inFixedStep = false;
  // Set by the platform while something covers the whole game (a
  // full-screen ad): game time stands still whatever the time scale.
  bool appPaused = false;
};

}  // namespace lf::platform
