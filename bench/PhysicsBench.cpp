// Cost of the physics layer in a furnished room: one frame of a walking
// player (its capsule sweeps, the trigger pass and every collider's
// transform check), and one interaction ray.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"

namespace {

using namespace lf::platform;

struct Room {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  TouchControls& input = rt.Install(std::make_unique<TouchControls>());
  GameObject* player = nullptr;

  explicit Room(int furniture) {
    KeyValueStore::SetCurrent(store.get());
    store->SetInt("GTutorialStep", 2);
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 1.5f, -20}, {40, 3, 0.2f});
    Box({0, 1.5f, 20}, {40, 3, 0.2f});
    Box({-20, 1.5f, 0}, {0.2f, 3, 40});
    Box({20, 1.5f, 0}, {0.2f, 3, 40});
    // Furniture on a grid with lanes between, in sizes from stools to shelves.
    for (int i = 0; i < furniture; ++i) {
      float x = -18 + float(i % 18) * 2.1f;
      float z = -18 + float(i / 18) * 2.1f;
      float h = 0.2f + float(i % 7) * 0.3f;
      Box({x, h / 2, z}, {0.6f + float(i % 3) * 0.2f, h, 0.5f + float(i % 4) * 0.15f});
    }
    // Detection volumes, as cameras and guards carry them.
    for (int i = 0; i < 6; ++i) Box({-15 + i * 6.0f, 1, 5}, {3, 2, 3})->GetComponent<BoxCollider>()->isTrigger = true;

    player = rt.CreateObject("Player");
    player->transform().SetPosition({0.05f, 1.08f, 0.05f});
    rt.CreateObject("Camera", player)->transform().SetLocalPosition({0, 0.65f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->stepOffset = 0.35f;
    auto* pc = player->AddComponent<lf::PlayerController>();
    pc->cameraTransform = player->child(0);
    // Walk in a wide circle, into and along the furniture.
    input.SetAxis("Joystick", {0, 1});
    input.SetAxis("Touchpad", {0.05f, 0});
    for (int i = 0; i < 50; ++i) rt.Frame(0.02f);
  }
  ~Room() { KeyValueStore::SetCurrent(nullptr); }

  GameObject* Box(Vec3 position, Vec3 size) {
    GameObject* o = rt.CreateObject("Box");
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
};

void BM_PlayerStepInFurnishedRoom(benchmark::State& state) {
  Room room(int(state.range(0)));
  for (auto _ : state) room.rt.Frame(0.02f);
  state.counters["colliders"] = double(room.physics.colliderCount());
}
BENCHMARK(BM_PlayerStepInFurnishedRoom)->Arg(100)->Arg(300);

void BM_InteractionRay(benchmark::State& state) {
  Room room(int(state.range(0)));
  const Transform& eye = room.player->child(0)->transform();
  RaycastHit hit;
  for (auto _ : state) {
    bool found = room.physics.Raycast(eye.position(), eye.forward(), 3, &hit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["colliders"] = double(room.physics.colliderCount());
}
BENCHMARK(BM_InteractionRay)->Arg(100)->Arg(300);

// Queries among many still colliders (crates in rows of 50, the same ones
// nearest the query whatever their number), with or without one object
// that moves before every query (a guard on its round): the cost should
// not grow with the colliders that stand still.
struct Field {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  GameObject* mover = nullptr;

  explicit Field(int colliders) {
    KeyValueStore::SetCurrent(store.get());
    for (int i = 0; i + 1 < colliders; ++i) {
      GameObject* o = rt.CreateObject("Crate");
      o->transform().SetPosition({float(i % 50) * 3.0f - 75.0f, 0.5f, float(i / 50) * 3.0f + 4.0f});
      o->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    mover = rt.CreateObject("Guard");
    mover->AddComponent<BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
    rt.Frame(0.02f);
  }
  ~Field() { KeyValueStore::SetCurrent(nullptr); }
  void Move(int i) { mover->transform().SetPosition({float(i % 7) - 10.0f, 0.9f, -3.0f}); }
};

void BM_RayAmongColliders(benchmark::State& state) {
  Field field(int(state.range(0)));
  const bool moving = state.range(1) != 0;
  RaycastHit hit;
  int i = 0;
  for (auto _ : state) {
    if (moving) field.Move(++i);
    bool found = field.physics.Raycast({0.2f, 0.5f, 0}, {0.05f, 0, 1}, 20, &hit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["colliders"] = double(field.physics.colliderCount());
}
BENCHMARK(BM_RayAmongColliders)->ArgsProduct({{100, 1000, 3000}, {0, 1}})->ArgNames({"colliders", "moving"});

void BM_CapsuleSweepAmongColliders(benchmark::State& state) {
  Field field(int(state.range(0)));
  const bool moving = state.range(1) != 0;
  SweepHit hit;
  int i = 0;
  for (auto _ : state) {
    if (moving) field.Move(++i);
    bool found = field.physics.SweepCapsule({0.2f, 0.9f, 0}, 0.4f, 1.8f, {0, 0, 1}, 6, &hit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["colliders"] = double(field.physics.colliderCount());
}
BENCHMARK(BM_CapsuleSweepAmongColliders)->ArgsProduct({{100, 1000, 3000}, {0, 1}})->ArgNames({"colliders", "moving"});

}  // namespace
