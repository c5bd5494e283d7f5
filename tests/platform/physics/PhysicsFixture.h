#pragma once
// A runtime with a physics world and helpers to furnish it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace lf::test {

using namespace lf::platform;

// Records the trigger entries its object is told about.
class TriggerLog : public Behaviour {
  LF_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> entries;  // names of the other objects
  bool allInFixedStep = true;
  void OnTriggerEnter(Collider& other) override {
    entries.push_back(other.attachedObject().name());
    allInFixedStep = allInFixedStep && gameObject().runtime().time().inFixedStep;
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));

  GameObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0, bool trigger = false) {
    GameObject* o = rt.CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // A floor whose top is at y = 0.
  GameObject* Floor(float half = 20) { return Box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }

  // A character standing with its capsule centre at `centre`.
  CharacterController* Spawn(Vec3 centre, float height = 2, float radius = 0.4f) {
    GameObject* o = rt.CreateObject("Character");
    o->transform().SetPosition(centre);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = height;
    cc->radius = radius;
    cc->stepOffset = 0.35f;
    cc->slopeLimit = 45;
    cc->skinWidth = 0.08f;
    physics.Sync(*cc);
    return cc;
  }
  // Moves in `steps` physics steps of 0.02 s by `perStep`.
  void Walk(CharacterController* cc, Vec3 perStep, int steps) {
    rt.time().deltaTime = 0.02f;
    for (int i = 0; i < steps; ++i) cc->Move(perStep);
  }
  float Bottom(CharacterController* cc) { return cc->transform().position().y - cc->height / 2; }
};

}  // namespace lf::test
