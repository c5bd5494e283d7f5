// The runtime's own cost per frame: many components of which only a few
// have per-frame work (most UI, mesh and collider components have none).
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace {

class Still : public lf::platform::Behaviour {
  LF_COMPONENT(Still)
};

class Ticking : public lf::platform::Behaviour {
  LF_COMPONENT(Ticking)
 public:
  long ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void BM_RuntimeFrame(benchmark::State& state) {
  lf::platform::Runtime rt;
  const int still = int(state.range(0));
  const int ticking = int(state.range(1));
  for (int i = 0; i < still; ++i) rt.CreateObject("Still")->AddComponent<Still>();
  Ticking* last = nullptr;
  for (int i = 0; i < ticking; ++i) last = rt.CreateObject("Ticking")->AddComponent<Ticking>();
  rt.Frame(0.016f);
  for (auto _ : state) rt.Frame(0.016f);
  if (last) benchmark::DoNotOptimize(last->ticks);
}
BENCHMARK(BM_RuntimeFrame)->ArgsProduct({{1000, 5000}, {20}})->ArgNames({"still", "ticking"})->Unit(benchmark::kMicrosecond);

}  // namespace
