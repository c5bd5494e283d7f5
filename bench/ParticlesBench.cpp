// Cost of the particle effects: one frame of simulation and billboard
// building for an emitter, by particle count, and the draw of those
// billboards on whatever GL the machine has (the software rasteriser on CI)
// when a display is there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace lf::platform;

ParticleEmitter* Fountain(Runtime& rt, int count) {
  GameObject* o = rt.CreateObject("Fountain");
  o->transform().SetPosition({0, 0, -4});
  auto* e = o->AddComponent<ParticleEmitter>();
  e->maxParticles = count;
  e->startLifetime = 1e6f;  // the count stays put while measuring
  e->startSpeed = 0.2f;
  e->coneAngle = 60;
  e->gravity = 0.01f;
  e->drag = 0.1f;
  e->startSize = 0.1f;
  e->endSize = 0.3f;
  e->Emit(count);
  return e;
}

void BM_ParticlesSimulateAndBuild(benchmark::State& state) {
  Runtime rt;
  ParticleEmitter* e = Fountain(rt, int(state.range(0)));
  std::vector<BillboardVertex> out;
  for (auto _ : state) {
    e->Simulate(1 / 60.0f);
    out.clear();
    e->AppendBillboards(kRight, kUp, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticlesSimulateAndBuild)->Arg(32)->Arg(256)->Arg(2048);

// A whole frame of the render subsystem, offscreen at 640 x 360, with the
// given number of particles in view.
void BM_ParticlesDrawnFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display for a GL context");
    return;
  }
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.width = 640;
  options.height = 360;
  std::string error;
  auto window = Window::Create(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = Renderer::Create(&error);
  if (!renderer || !renderer->UseOffscreen(640, 360, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Runtime rt;
  RenderSystem& system = rt.Install(std::make_unique<RenderSystem>(renderer.get()));
  rt.CreateObject("Camera")->AddComponent<Camera>();
  if (state.range(0) > 0) Fountain(rt, int(state.range(0)));
  for (auto _ : state) {
    rt.Frame(1 / 60.0f);
    system.FinishFrame(rt);
    benchmark::DoNotOptimize(renderer->ReadPixels().width());
  }
}
BENCHMARK(BM_ParticlesDrawnFrame)->Arg(0)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
