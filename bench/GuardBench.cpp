// Cost of the guards: baking each building's navigation mesh as a level
// starts, and one frame of guard work (crowd, senses, states, animation and
// their physics) with many guards patrolling a large hall.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "guards/EnemyAI.h"
#include "levels/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"

namespace {

using namespace lf;
using namespace lf::platform;
using nlohmann::json;

// Each benchmark builds its own World, loads a scene into its runtime and times only the loop
// after that set-up. The bake case loads the Level scene and rebakes one building per iteration,
// while the two frame cases build a hall as JSON text and step the runtime 1/60 at a time. World's
// constructor makes its in-memory store the current one before a scene loads, and its destructor
// clears that pointer before the members go.
struct World {
  // Declared ahead of rt, so it is destroyed after it: whatever the runtime tears down goes while
  // the store still exists.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  // Initialisers run in declaration order, so rt must stand above both systems; it takes ownership
  // of them and these are plain references into it.
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  Navigation& nav = rt.Install(std::make_unique<Navigation>());
  World() { KeyValueStore::SetCurrent(store.get()); }
  ~World() { KeyValueStore::SetCurrent(nullptr); }
};

// Argument: the building (0 flat, 1 shop, 2 bank).
void BM_NavMeshBakePerBuilding(benchmark::State& state) {
  World w;
  std::string error;
  if (!w.rt.LoadSceneNow("Level", &error)) return state.SkipWithError(error.c_str());
  GameManager* gm = GameManager::ins.get();
  const size_t which = size_t(state.range(0));
  if (!gm || which >= gm->modes.size()) return state.SkipWithError("no such building");
  // Leaves just the chosen building active. This runs before the loop, so the timing covers Bake
  // alone.
  for (size_t i = 0; i < gm->modes.size(); ++i) gm->modes[i].environment->SetActive(i == which);
  auto* surface = gm->modes[which].environment->GetComponent<NavMeshSurface>();
  if (!surface) return state.SkipWithError("the building has no NavMeshSurface");
  for (auto _ : state)
    if (!surface->Bake()) return state.SkipWithError("the bake failed");
  state.SetLabel(gm->modes[which].modeName);
}
BENCHMARK(BM_NavMeshBakePerBuilding)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A square hall with a grid of pillars and `guards` guards, each walking a
// round of two waypoints 8 units apart; the player stands in a corner.
std::string HallScene(int guards) {
  // Smallest square grid that holds all the guards: 20 give side 5 and a floor 42 wide, 1000 give
  // side 32 and 204.
  const int side = int(std::ceil(std::sqrt(double(guards))));
  const float spacing = 6, size = float(side) * spacing + 12;
  json objects = json::array();
  objects.push_back({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}, {"playerController", "Player"}}}}});
  objects.push_back({{"name", "Player"}, {"prefab", "Player"}, {"position", {size / 2 - 1, 1.08, size / 2 - 1}}});
  json hall = {{"name", "Hall"},
               {"components", {{{"type", "NavMeshSurface"}, {"layers", {"Default"}}}}},
               {"children", json::array()}};
  auto& children = hall["children"];
  children.push_back({{"name", "Floor"}, {"position", {0, -0.05, 0}}, {"scale", {size, 0.1, size}},
                      {"components", {{{"type", "BoxCollider"}}}}});
  for (int i = 0; i < guards; ++i) {
    // Guards fill the grid row by row, starting 6 in from the floor's edge. With side 5 and size
    // 42, guard 7 is column 2, row 1: x = -21 + 6 + 12 = -3, z = -21 + 6 + 6 = -9. Its pillar at
    // (0, -6) is off the line it walks, since both waypoints share its x.
    const float x = -size / 2 + 6 + float(i % side) * spacing, z = -size / 2 + 6 + float(i / side) * spacing;
    const std::string n = std::to_string(i);
    children.push_back({{"name", "Pillar" + n}, {"position", {x + 3, 1.5, z + 3}}, {"scale", {0.6, 3, 0.6}},
                        {"components", {{{"type", "BoxCollider"}}}}});
    children.push_back({{"name", "A" + n}, {"position", {x, 0, z}}});
    children.push_back({{"name", "B" + n}, {"position", {x, 0, z + 4}}});
    children.push_back({{"name", "Guard" + n}, {"prefab", "Guard"}, {"position", {x, 0, z}},
                        {"components", {{{"type", "EnemyAI"}, {"waypoints", {"Hall/A" + n, "Hall/B" + n}},
                                         {"idleDurationRange", {0.5, 1.5}}}}}});
  }
  // Copies hall, so it has to follow the loop: children added afterwards would not reach the
  // scene.
  objects.push_back(hall);
  return json({{"objects", objects}}).dump();
}

void BM_GuardFrame(benchmark::State& state) {
  const int guards = int(state.range(0));
  World w;
  RecordingAudioDevice::InstallIn(w.rt);
  w.rt.Install(std::make_unique<AnimationSystem>());
  std::string error;
  if (!w.rt.LoadSceneText("GuardHall", HallScene(guards), &error)) return state.SkipWithError(error.c_str());
  Log::SetEcho(LogLevel::Error);
  // Past the start and the first pauses: the guards are under way.
  for (int i = 0; i < 120; ++i) w.rt.Frame(1.0f / 60);
  for (auto _ : state) w.rt.Frame(1.0f / 60);
  state.counters["guards"] = guards;
  // Inverted rate, so time / (iterations x guards): a 2 ms frame with 1000 guards reads as 2
  // microseconds.
  state.counters["per_guard"] =
      benchmark::Counter(double(guards), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["agents_on_mesh"] = double(w.nav.agentCount());
}
BENCHMARK(BM_GuardFrame)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same hall without guards: what the frame costs anyway.
void BM_EmptyHallFrame(benchmark::State& state) {
  World w;
  RecordingAudioDevice::InstallIn(w.rt);
  w.rt.Install(std::make_unique<AnimationSystem>());
  std::string error;
  // Zero guards make side 0 and size 12, so this hall is a bare 12 x 12 floor with the player at
  // (5, 5), without pillars or waypoints.
  if (!w.rt.LoadSceneText("GuardHall", HallScene(0), &error)) return state.SkipWithError(error.c_str());
  for (int i = 0; i < 10; ++i) w.rt.Frame(1.0f / 60);
  for (auto _ : state) w.rt.Frame(1.0f / 60);
}
BENCHMARK(BM_EmptyHallFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
