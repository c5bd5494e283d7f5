#pragma once
// Two rooms side by side, 8 x 8 each, joined by a 1.5-wide doorway in the
// wall at x = 0 (door centred on z = 2), baked into a navigation mesh.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace lf::test {

using namespace lf::platform;

class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Box("Floor", {0, -0.05f, 0}, {16, 0.1f, 8});
    // The wall between the rooms: z from -4 to 1.25 and from 2.75 to 4.
    Box("WallLow", {0, 1.5f, -1.375f}, {0.2f, 3, 5.25f});
    Box("WallHigh", {0, 1.5f, 3.375f}, {0.2f, 3, 1.25f});
    for (auto [name, c, s] : {std::tuple{"North", Vec3(0, 1.5f, -4), Vec3(16, 3, 0.2f)},
                              std::tuple{"South", Vec3(0, 1.5f, 4), Vec3(16, 3, 0.2f)},
                              std::tuple{"West", Vec3(-8, 1.5f, 0), Vec3(0.2f, 3, 8)},
                              std::tuple{"East", Vec3(8, 1.5f, 0), Vec3(0.2f, 3, 8)}})
      Box(name, c, s);
  }

  GameObject* Box(const std::string& name, Vec3 centre, Vec3 size) {
    GameObject* o = rt.CreateObject(name);
    o->transform().SetPosition(centre);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  bool Bake(std::string* errorOut = nullptr) {
    std::vector<Vec3> v;
    std::vector<int> t;
    physics.CollectTriangles(v, t);
    std::string error;
    bool ok = nav.Build(v, t, NavMeshSettings{}, error);
    if (errorOut) *errorOut = error;
    return ok;
  }

  NavMeshAgent* Agent(const std::string& name, Vec3 at, float speed = 4) {
    GameObject* o = rt.CreateObject(name);
    o->transform().SetPosition(at);
    auto* a = o->AddComponent<NavMeshAgent>();
    a->speed = speed;
    a->acceleration = 20;
    return a;
  }

  // Frames of 1/60 s until `done` holds or `frames` have passed; the frames used.
  template <class Done>
  int RunUntil(Done done, int frames) {
    for (int i = 0; i < frames; ++i) {
      rt.Frame(1.0f / 60);
      if (done()) return i + 1;
    }
    return frames;
  }

  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  Navigation& nav = rt.Install(std::make_unique<Navigation>());
};

inline float Flat(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

}  // namespace lf::test
