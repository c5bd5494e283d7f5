// Cold loads: the level scene with nothing cached (its sounds, meshes and
// prefabs read from disk again), and each music loop and the siren alone.
#include <benchmark/benchmark.h>

#include "HeadlessLevel.h"
#include "app/runtime/Game.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace {

// Two kinds of load are timed: a full scene change inside a started headless game, with the asset
// cache emptied before each pass, and single clips loaded straight through AudioClip with no game
// around them.
lf::app::LaunchOptions HeadlessOptions() { return lf::bench::HeadlessLevel("lf-load-bench"); }

void BM_ColdLevelLoad(benchmark::State& state) {
  lf::platform::Log::SetEcho(lf::platform::LogLevel::Error);
  lf::app::Game game(HeadlessOptions());
  std::string error;
  if (!game.Start(error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    // Emptying the cache is kept off the clock but must happen every iteration, or later passes
    // would find what the previous one loaded.
    state.PauseTiming();
    lf::platform::Assets::ClearCache();
    state.ResumeTiming();
    bool ok = game.runtime().LoadSceneNow("Level", &error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ColdLevelLoad)->Unit(benchmark::kMillisecond);

// Indexed by the benchmark argument, so DenseRange(0, 3) below must stay in step with these four
// entries.
const char* const kLongClips[] = {"music_normal", "music_alert", "music_menu", "siren"};

void BM_LoadSoundClip(benchmark::State& state) {
  lf::platform::Runtime::SetContentRoot(LF_CONTENT_DIR);
  const char* name = kLongClips[state.range(0)];
  state.SetLabel(name);
  size_t frames = 0;
  for (auto _ : state) {
    std::string error;
    auto clip = lf::platform::AudioClip::Load(name, error);
    if (!clip) return state.SkipWithError(error.c_str());
    frames = clip->frames();
    benchmark::DoNotOptimize(clip);
  }
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_LoadSoundClip)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
