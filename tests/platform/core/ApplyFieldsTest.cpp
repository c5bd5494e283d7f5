/*
 * Applies JSON edits to a component in a live scene and checks that each one is taken whole or
 * refused whole. The fixture builds a small tree, so that reference fields can be given by full
 * path, by relative path or as null. Refused edits are compared with a dump of the fields made
 * beforehand, and their messages must say where the fault is. The last test runs an empty edit
 * through the component types in the registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"

namespace lf::test {
namespace {

// A live scene: Stage/Probe carries the probe, Stage/Mark is something to point at.
class ApplyFields : public testing::Test {
 protected:
  void SetUp() override {
    stage = rt.CreateObject("Stage");
    mark = rt.CreateObject("Mark", stage);
    holder = rt.CreateObject("Probe", stage);
    probe = holder->AddComponent<Probe>();
    rt.Frame(0.016f);
  }
  Runtime rt;
  GameObject* stage = nullptr;
  GameObject* mark = nullptr;
  GameObject* holder = nullptr;
  Probe* probe = nullptr;
};

TEST_F(ApplyFields, AnEditSetsTheFieldsItNamesAndLeavesTheRest) {
  std::string error;
  ASSERT_TRUE(SceneLoader::ApplyFields(*probe, R"({"speed": 4.25, "text": "bye", "target": "Stage/Mark"})", "edit",
                                       error))
      << error;
  EXPECT_FLOAT_EQ(probe->speed, 4.25f);
  EXPECT_EQ(probe->text, "bye");
  EXPECT_EQ(probe->target.get(), mark);
  // The edit did not name `count`, so it keeps its starting value.
  EXPECT_EQ(probe->count, 0);
  // From Stage/Probe, ".." is Stage, so "../Mark" is Stage/Mark. The last two digits of the tint
  // are its alpha: hex 80 is 128, and 128 / 255 is about 0.5.
  ASSERT_TRUE(SceneLoader::ApplyFields(*probe, R"({"target": "../Mark", "tint": "#FF000080"})", "edit", error))
      << error;
  EXPECT_EQ(probe->target.get(), mark) << "a path relative to the component's object";
  EXPECT_FLOAT_EQ(probe->tint.a, 128.0f / 255.0f);
  ASSERT_TRUE(SceneLoader::ApplyFields(*probe, R"({"target": null})", "edit", error)) << error;
  EXPECT_EQ(probe->target.get(), nullptr);
}

// Each refused edit names the label and the field, and changes nothing,
// not even the fields before the faulty one.
TEST_F(ApplyFields, ARefusedEditIsNamedAndChangesNothing) {
  struct Case {
    const char* edit;
    const char* expect;
  };
  // Some values sit just outside a limit: 4294967296 is 2^32, too big for 32 bits, and 1e39 is
  // above the largest float, about 3.4e38. Indexes in a path count from 0, so /route/0/weights/1
  // is the "x". In the "spead" case the speed of 9 is valid, yet must not be kept.
  const Case cases[] = {
      {R"({"speed": "fast"})", "edit: /speed: expected a number"},
      {R"({"count": 1.5})", "/count: expected a whole number"},
      {R"({"count": 4294967296})", "/count: expected a 32-bit whole number"},
      {R"({"speed": 1e39})", "/speed: expected a number within the float range"},
      {R"({"flag": 1})", "/flag: expected true or false"},
      {R"({"speed": 9, "spead": 2})", "unknown field \"spead\""},
      {R"({"text": "ok", "target": "Stage/Nowhere"})", "/target: dangling reference: no object \"Stage/Nowhere\""},
      {R"({"other": "Stage/Mark"})", "/other: object \"Stage/Mark\" has no Probe"},
      {R"({"offset": [1, 2]})", "/offset"},
      {R"({"route": [{"label": "a", "weights": [1, "x"]}]})", "/route/0/weights/1"},
      {R"([1, 2])", "edit: expected an object of fields"},
      {R"({"speed": )", "edit: not valid JSON"},
  };
  // Taken once, before the loop, so a change that slipped through shows at the case that made it.
  const nlohmann::json before = DumpFields(*probe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    std::string error;
    EXPECT_FALSE(SceneLoader::ApplyFields(*probe, c.edit, "edit", error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(DumpFields(*probe), before);
  }
}

// The edit is tried on a fresh component of the type first: every type
// the game registers must take that without an object around it.
TEST_F(ApplyFields, EveryRegisteredTypeTakesAnEmptyEdit) {
  for (const std::string& name : ComponentRegistry::Names()) {
    SCOPED_TRACE(name);
    GameObject* o = rt.CreateObject("Edited" + name);
    // The registry makes the component by name and the object then takes it, so no type needs to
    // be known here.
    Component* c = o->AddComponent(ComponentRegistry::Find(name)->create());
    std::string error;
    EXPECT_TRUE(SceneLoader::ApplyFields(*c, "{}", "edit", error)) << error;
  }
}

}  // namespace
}  // namespace lf::test
