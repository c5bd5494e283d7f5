// Every registered component type survives the trip from the state dump
// back through the scene loader: each field, set away from its default,
// is written under the name the loader reads and in a form it accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"
#include "platform/store/KeyValueStore.h"

namespace lf::test {
namespace {

using namespace platform;
using json = nlohmann::json;

// Moves every plain field away from its default to a value a scene could
// hold: flags flip, numbers shift by amounts the dump keeps exactly, texts
// change, lists grow to two elements, references point at an object that
// can take them. Assets keep their default, as loading one needs content.
class Nudge final : public Fields {
 public:
  explicit Nudge(GameObject* target) : target_(target) {}

  void field(std::string_view, bool& v) override { v = !v; }
  void field(std::string_view, int& v) override { v = v == 0 ? 1 : v + (v > 0 ? -1 : 1); }
  void field(std::string_view, float& v) override { v = Shift(v); }
  void field(std::string_view, std::string& v) override { v = v.empty() ? "nudged" : v + "x"; }
  void field(std::string_view, Vec2& v) override { v = {Shift(v.x), Shift(v.y)}; }
  void field(std::string_view, Vec3& v) override { v = {Shift(v.x), Shift(v.y), Shift(v.z)}; }
  void field(std::string_view, Vec4& v) override { v = {Shift(v.x), Shift(v.y), Shift(v.z), Shift(v.w)}; }
  void field(std::string_view, MethodArg& v) override { v = std::string("nudged"); }
  void field(std::string_view, RefSlot& v) override { v.Assign(target_); }
  void field(std::string_view, ListSlot& v) override {
    v.Resize(2);
    for (size_t i = 0; i < v.Size(); ++i) v.VisitElement(i, *this);
  }
  void field(std::string_view, RecordSlot& v) override { v.Visit(*this); }
  void field(std::string_view, AssetSlot&) override {}

 private:
  // A quarter keeps four decimals exact; finite values only, so that a
  // value beyond the dump's range shows as a failure and not as a nudge.
  static float Shift(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f ? v + 0.25f : v; }
  GameObject* target_;
};

// Types whose dumped fields cannot come back through a scene, and why.
// Empty today; a type goes here only with its reason.
const std::map<std::string, std::string> kCannotRoundTrip = {};

class ReflectionRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::SetCurrent(store.get()); }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // The dumped fields of `type` after a scene built from `fields` loads;
  // empty with `error` set when the scene is refused.
  json Reload(const std::string& type, const json& fields, bool enabled, std::string& error) {
    json component = fields;
    component["type"] = type;
    component["enabled"] = enabled;
    json scene = {{"objects",
                   {{{"name", "Target"}, {"components", json::array()}},
                    {{"name", "Subject"}, {"components", {component}}}}}};
    // The target carries a component of the type too, so references to
    // the type resolve.
    scene["objects"][0]["components"].push_back({{"type", type}});
    std::vector<std::unique_ptr<GameObject>> built;
    if (!SceneLoader(rt).LoadText(scene.dump(1), "scenes/RoundTrip.json", built, error)) return nullptr;
    for (auto& o : built)
      if (o->name() == "Subject") {
        for (auto& c : o->components())
          if (c->typeName() == type) {
            reloadedEnabled = c->enabled();
            return DumpFields(*c);
          }
      }
    error = "the reloaded scene has no " + type + " on Subject";
    return nullptr;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  bool reloadedEnabled = true;
};

TEST_F(ReflectionRoundTrip, EveryRegisteredTypeComesBackFromItsDump) {
  const auto names = ComponentRegistry::Names();
  ASSERT_GT(names.size(), 40u) << "the registry looks empty: are the game's modules linked?";
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const ComponentType* type = ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    auto target = std::make_unique<GameObject>(rt, "Target");
    target->AddComponent(type->create());
    auto subject = std::make_unique<GameObject>(rt, "Subject");
    Component* original = subject->AddComponent(type->create());
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->typeName(), name) << "registered under a name other than its own";
    Nudge nudge(target.get());
    original->Reflect(nudge);
    const json dumped = DumpFields(*original);

    std::string error;
    const json reloaded = Reload(name, dumped, false, error);
    auto known = kCannotRoundTrip.find(name);
    if (known != kCannotRoundTrip.end()) {
      EXPECT_TRUE(!error.empty() || reloaded != dumped)
          << "listed as unable to round-trip (" << known->second << ") but it does: take it off the list";
    } else {
      EXPECT_EQ(error, "") << "its dump does not load back";
      EXPECT_TRUE(reloaded == dumped) << "fields changed on the way through the scene loader: "
                                      << json::diff(dumped, reloaded).dump();
      EXPECT_FALSE(reloadedEnabled) << "the enabled flag is lost";
    }
  }
}

// The nudge must move what it visits, or the trip above proves little.
TEST_F(ReflectionRoundTrip, TheNudgeMovesEveryKindOfField) {
  struct Record {
    int n = 0;
    void Reflect(Fields& f) { f.field("n", n); }
  };
  bool flag = false;
  int count = 3;
  float speed = 0;
  std::string text;
  Vec3 offset{0, 0, 0};
  std::vector<Record> list;
  Ref<GameObject> ref;
  GameObject* target = rt.CreateObject("Target");
  Nudge nudge(target);
  Fields& f = nudge;
  f.field("flag", flag);
  f.field("count", count);
  f.field("speed", speed);
  f.field("text", text);
  f.field("offset", offset);
  f.field("list", list);
  f.field("ref", ref);
  EXPECT_TRUE(flag);
  EXPECT_NE(count, 3);
  EXPECT_NE(speed, 0);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(offset, Vec3(0, 0, 0));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[1].n, 0);
  EXPECT_EQ(ref.get(), target);
}

}  // namespace
}  // namespace lf::test
