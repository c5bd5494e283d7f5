// Cost of the level scene headless: loading it, and one frame of play.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/runtime/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace {

lf::app::LaunchOptions HeadlessOptions() {
  lf::app::LaunchOptions o;
  o.headless = true;
  o.seedGiven = true;
  o.seed = 1;
  o.dataDir = (std::filesystem::temp_directory_path() / "lf-bench").string();
  return o;
}

void BM_LoadLevelScene(benchmark::State& state) {
  lf::app::Game game(HeadlessOptions());
  std::string error;
  if (!game.Start(error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    std::vector<std::unique_ptr<lf::platform::GameObject>> objects;
    bool ok = lf::platform::SceneLoader(game.runtime()).LoadScene("Level", objects, error);
    benchmark::DoNotOptimize(ok);
    state.counters["objects"] = double(objects.size());
  }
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


