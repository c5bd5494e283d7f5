// Cost of the level scene headless: loading it, and one frame of play.
#include <benchmark/benchmark.h>

#include "HeadlessLevel.h"
#include "app/runtime/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace {

lf::app::LaunchOptions HeadlessOptions() { return lf::bench::HeadlessLevel("lf-bench"); }

void BM_LoadLevelScene(benchmark::State& state) {
  lf::app::Game game(HeadlessOptions());
  std::string error;
  if (!game.Start(error)) return state.SkipWithError(error.c_str());
  // A whole scene change: the old level torn down, the new one built and woken.
  for (auto _ : state) {
    bool ok = game.runtime().LoadSceneNow("Level", &error);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["objects"] = double(game.runtime().roots().size());
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

void BM_LevelFrameHeadless(benchmark::State& state) {
  lf::app::Game game(HeadlessOptions());
  std::string error;
  if (!game.Start(error)) return state.SkipWithError(error.c_str());
  for (int i = 0; i < 10; ++i) game.Step();  // past the set-up
  for (auto _ : state) game.Step();
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace


