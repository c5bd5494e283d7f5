// How fast the game comes up: from nothing to the first splash frame on
// screen, and to a menu that takes clicks (its first frame drawn after the
// splash has loaded it), headless and in a window. The floor is a bare SDL
// window with a GL context showing one cleared frame, measured in the same
// run. Windowed cases need a display: run under xvfb-run -a.
//
//   xvfb-run -a build/bench/lf_bench --benchmark_filter=Launch
//
// LF_BENCH_CONTENT names another content folder to launch with (to compare
// content versions with the same build).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runtime/Game.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

lf::app::LaunchOptions Options(bool headless, bool uncapped = false) {
  lf::app::LaunchOptions o;
  o.headless = headless;
  if (uncapped) o.fpsCap = 0;  // the work alone, without holding frames to the display's rate
  if (const char* content = std::getenv("LF_BENCH_CONTENT")) o.contentDir = content;
  o.seedGiven = true;
  o.seed = 1;
  o.dataDir = (std::filesystem::temp_directory_path() / "lf-launch-bench").string();
  return o;
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

void QuietAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// Seconds from constructing the game to the end of the frame in which
// `reached` first holds.
template <class Reached>
void MeasureLaunch(benchmark::State& state, bool headless, Reached reached, bool uncapped = false) {
  QuietAudio();
  if (!headless && !HaveDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
  lf::platform::Log::SetEcho(lf::platform::LogLevel::Error);
  long frames = 0;
  for (auto _ : state) {
    // Every launch as a fresh process makes it: nothing loaded yet (sounds, meshes, prefabs).
    lf::platform::Assets::ClearCache();
    const auto start = Clock::now();
    auto game = std::make_unique<lf::app::Game>(Options(headless, uncapped));
    std::string error;
    if (!game->Start(error)) return state.SkipWithError(error.c_str());
    frames = 0;
    do {
      game->Step();
      ++frames;
    } while (!reached(*game) && frames < 1000);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    game.reset();
  }
  state.counters["frames"] = double(frames);
}

bool MenuInteractive(lf::app::Game& g) {
  // The menu's set-up has run once its scene has had a frame.
  static long menuFrames = 0;
  if (g.runtime().activeSceneName() != "Menu") {
    menuFrames = 0;
    return false;
  }
  return ++menuFrames >= 1;
}

void BM_LaunchToSplashFrame(benchmark::State& state) {
  MeasureLaunch(state, state.range(0) == 1, [](lf::app::Game&) { return true; });
}
BENCHMARK(BM_LaunchToSplashFrame)->Arg(0)->Arg(1)->ArgName("headless")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaunchToInteractiveMenu(benchmark::State& state) {
  MeasureLaunch(state, state.range(0) == 1, MenuInteractive);
}
BENCHMARK(BM_LaunchToInteractiveMenu)->Arg(0)->Arg(1)->ArgName("headless")->UseManualTime()->Unit(benchmark::kMillisecond);

// The same in a window with frames not held to the display's rate: the
// splash's bar takes a fixed number of frames, which at 60 a second is
// most of the time to the menu; this is what the work itself costs.
void BM_LaunchToInteractiveMenuUncapped(benchmark::State& state) {
  MeasureLaunch(state, false, MenuInteractive, true);
}
BENCHMARK(BM_LaunchToInteractiveMenuUncapped)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: SDL's video, a window with a GL 3.3 context and one cleared
// frame presented.
void BM_LaunchBareWindowFrame(benchmark::State& state) {
  if (!HaveDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
  for (auto _ : state) {
    const auto start = Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) return state.SkipWithError(SDL_GetError());
    glClearColor(0.04f, 0.06f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
  }
}
BENCHMARK(BM_LaunchBareWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
