/*
 * A component whose lifecycle hooks append to one shared log and whose fields are visited by name,
 * so tests can fill it from JSON, call it by method name and read back what happened. The log
 * belongs to the whole process and nothing here empties it, so a test that counts entries has to
 * clear it first.
 */
#pragma once
// Test components for the engine core: they record their hooks and carry a
// field of every reflected kind.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace lf::test {

using namespace lf::platform;

// The static inside an inline function is a single object for all source files that include this
// header.
inline std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

struct Waypoint {
  std::string label;
  Ref<GameObject> place;
  std::vector<int> weights;
  void Reflect(Fields& f) {
    f.field("label", label);
    f.field("place", place);
    f.field("weights", weights);
  }
};

class Probe : public Behaviour {
  LF_COMPONENT(Probe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 1.5f;
  std::string text = "hi";
  Vec3 offset{0, 0, 0};
  Color tint{1, 1, 1, 1};
  Ref<GameObject> target;
  Ref<Probe> other;
  std::vector<Ref<GameObject>> list;
  std::vector<Waypoint> route;
  int calls = 0;

  void Reflect(Fields& f) override {
    f.field("flag", flag);
    f.field("count", count);
    f.field("speed", speed);
    f.field("text", text);
    f.field("offset", offset);
    f.field("tint", tint);
    f.field("target", target);
    f.field("other", other);
    f.field("list", list);
    f.field("route", route);
  }
  static void Methods(MethodTable<Probe>& m) {
    m.add("Ping", &Probe::Ping);
    m.add("Add", &Probe::Add);
  }
  // The counter is not passed to Reflect, so scene text cannot set it.
  void Ping() { ++calls; }
  void Add(int n) { count += n; }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Entries look like "Box:Awake"; tests can match on the suffix.
  void Note(const char* hook) { HookLog().push_back(gameObject().name() + ":" + hook); }
};

}  // namespace lf::test
