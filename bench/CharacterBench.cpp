// Cost of animating guard characters: one frame of the runtime with N
// guards walking, running and swinging (clips, fades, gait matching, the
// hand riding on the torch), reported per character.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"

namespace {

using namespace lf::platform;

std::string GuardsScene(int count) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    s += R"({"name": "Guard)" + std::to_string(i) + R"(", "position": [)" + std::to_string((i % 40) * 2) + ", 0, " +
         std::to_string((i / 40) * 2) + R"(], "prefab": "GuardCharacter"})";
  }
  return s + "]}";
}

void BM_AnimateGuards(benchmark::State& state) {
  const int count = int(state.range(0));
  Runtime rt;
  rt.Install(std::make_unique<AnimationSystem>());
  std::string error;
  if (!rt.LoadSceneText("Guards", GuardsScene(count), &error)) return state.SkipWithError(error.c_str());
  std::vector<GameObject*> guards;
  for (const auto& r : rt.roots()) guards.push_back(r.get());
  // A mix like a level's: most patrol, some chase, a few swing.
  for (int i = 0; i < count; ++i) {
    Animator* a = guards[size_t(i)]->GetComponent<Animator>();
    if (i % 4 == 3) a->SetBool("Run", true);
    else if (i % 8 != 0) a->SetBool("Walk", true);
  }
  const float dt = 1 / 60.0f;
  long frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      GameObject* g = guards[size_t(i)];
      const float speed = i % 4 == 3 ? 4.5f : (i % 8 != 0 ? 2.2f : 0);
      if (speed > 0) g->transform().SetLocalPosition(g->transform().localPosition() + Vec3(0, 0, -speed * dt));
      if (i % 8 == 0 && (frame + i) % 60 == 0) g->GetComponent<Animator>()->SetTrigger("Attack");
    }
    rt.Frame(dt);
    ++frame;
  }
  // Seconds of a frame per guard (shown with SI prefixes, u = microseconds).
  state.counters["per_guard"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateGuards)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
