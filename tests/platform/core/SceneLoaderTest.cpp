/*
 * Loads scenes from the tests' content folder or from text and checks what was built, from field
 * values and prefab merging to hooks, errors, scene changes and the JSON dump.
 * LoadSceneNow("Small") makes a whole scene active in the runtime, while the text route returns
 * just an error or the built roots. Many expected values come from the Small scene and the Crate
 * prefab, so changing that content means changing these tests with it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "SceneText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"

namespace lf::test {
namespace {

class SceneFiles : public ::testing::Test {
 protected:
  // The content root is static, so TearDown has to restore it for tests that run later in the same
  // process.
  void SetUp() override { Runtime::SetContentRoot(LF_TEST_DIR "/platform/core/content"); }
  void TearDown() override { Runtime::SetContentRoot(LF_CONTENT_DIR); }

  // Loads a scene given as text; returns the error, empty on success.
  std::string LoadText(const std::string& text) { return SceneTextError(rt, text); }
  Runtime rt;
};

TEST_F(SceneFiles, LoadsEveryFieldKindAndResolvesReferences) {
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  EXPECT_EQ(rt.activeSceneName(), "Small");
  GameObject* root = rt.Find("Root");
  ASSERT_NE(root, nullptr);
  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  // The values checked from here to the tint differ from Probe's defaults (false, 0, 1.5, "hi",
  // zero offset, alpha 1), so a field the loader skipped would show up as a failure.
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_EQ(p->text, "yo");
  EXPECT_EQ(p->offset, Vec3(1, 0, 0));
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  // References are compared by pointer with what Find returns: they must lead to the very objects
  // in the scene, including ones under another root.
  EXPECT_EQ(p->target.get(), rt.Find("Other/Deep"));
  EXPECT_EQ(p->other.get(), rt.Find("Other")->GetComponent<Probe>());
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), root);
  // A null entry keeps its place in the list, so the entries after it do not shift.
  EXPECT_FALSE(p->list[1]);
  EXPECT_EQ(p->list[2].get(), rt.Find("Root/Child"));
  ASSERT_EQ(p->route.size(), 1u);
  EXPECT_EQ(p->route[0].place.get(), rt.Find("Root/Child"));
  EXPECT_EQ(p->route[0].weights, (std::vector<int>{1, 2}));

  GameObject* child = rt.Find("Root/Child");
  // Find also returns objects that are inactive.
  EXPECT_FALSE(child->activeSelf());
  Vec3 wp = child->transform().position();  // parent turned right: local -z is world +x
  // Root stands at (1, 2, 3), as the dump test also expects, so the child's offset in world space
  // is 1 along x and 0 along z: 1 + 1 = 2, and z stays 3.
  EXPECT_NEAR(wp.x, 2, 1e-4);
  EXPECT_NEAR(wp.z, 3, 1e-4);
}

TEST_F(SceneFiles, PrefabInstancesMergeTheirOverrides) {
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  GameObject* box = rt.Find("Box");
  ASSERT_NE(box, nullptr);
  // Exactly one, because the instance's entry is merged into the prefab's component and not added
  // beside it.
  ASSERT_EQ(box->GetComponents<Probe>().size(), 1u);
  auto* p = box->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);          // from the prefab
  EXPECT_FLOAT_EQ(p->speed, 9);    // from the instance
  EXPECT_EQ(p->target.get(), rt.Find("Box/Lid"));  // relative inside the prefab
  EXPECT_FALSE(rt.Find("Box/Lid")->activeSelf());
  EXPECT_NE(rt.Find("Box/Extra"), nullptr);
  // Lid comes with the prefab and Extra is the other child; a count of two shows that neither was
  // doubled by the merge.
  EXPECT_EQ(box->childCount(), 2u);
}

// An override that lists a type twice means two components of it: the
// first entry takes the prefab's, the second is added (as a body collider
// and a trigger volume of one type on the same object).
TEST_F(SceneFiles, AnOverrideListingATypeTwiceKeepsBoth) {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::string error;
  // The loader is called directly here, so the built objects arrive in a list that this test owns.
  ASSERT_TRUE(SceneLoader(rt).LoadText(R"({"objects": [{"name": "Box", "prefab": "Crate", "components": [
      {"type": "Probe", "speed": 9}, {"type": "Probe", "count": 5}]}]})",
                                       "scenes/T.json", roots, error))
      << error;
  ASSERT_EQ(roots.size(), 1u);
  auto probes = roots.front()->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  // The first entry gives only a speed, so the count of 3 must survive from the prefab. Components
  // come back in the order of the entries.
  EXPECT_EQ(probes[0]->count, 3) << "the prefab's own, overridden";
  EXPECT_FLOAT_EQ(probes[0]->speed, 9);
  EXPECT_EQ(probes[1]->count, 5) << "a second one, added";
}

TEST_F(SceneFiles, HooksRunOnlyAfterTheWholeSceneIsBuilt) {
  // The log is shared by all tests in the process, so entries from earlier ones would spoil the
  // count.
  HookLog().clear();
  // Awake has run by the time this returns; no frame is needed.
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  // Three probes awake; Child is inactive but carries none.
  int awakes = 0;
  for (auto& l : HookLog()) awakes += l.ends_with(":Awake");
  EXPECT_EQ(awakes, 3);
}

TEST_F(SceneFiles, ErrorsNameFileAndPath) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The text with the "extra" key also refers to "A/B", which does not exist there. The unknown
  // key is what gets reported, so the form of the file is judged ahead of its references. A path
  // to an existing object that lacks the wanted component has its own message, distinct from a
  // dangling reference.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/T.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
       "scenes/T.json: /objects/0/components/0: unknown field \"colour\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
       "scenes/T.json: /objects/0/components/0/count: expected a whole number, got \"three\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
       "/objects/0/components/0/count: expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
       "scenes/T.json: /objects/0/components/0/target: dangling reference: no object \"Ghost\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A/B"}]}, )"
       R"({"name": "X"}], "extra": 1})",
       "scenes/T.json: /: unknown key \"extra\""},
      {R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Probe", "other": "A/B"}]}]})",
       "/objects/0/components/0/other: object \"A/B\" has no Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "route": [{"label": "x", "place": 3}]}]}]})",
       "/objects/0/components/0/route/0/place: expected an object path or null, got 3"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "route": [{"lable": "x"}]}]}]})",
       "/objects/0/components/0/route/0: unknown field \"lable\""},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position: expected a list of 3 numbers"},
      {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "/objects/0/layer: expected a layer number"},
      {R"({"objects": [{"name": "A", "prefab": "Missing"}]})", "/objects/0/prefab: no prefab \"Missing\""},
      {R"({"objects": [{"name": "A",)", "scenes/T.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string error = LoadText(c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

TEST_F(SceneFiles, ABadSceneLeavesTheCurrentOneInPlace) {
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  std::string error;
  // The load fails before the running scene is given up, so both the active name and its objects
  // must still be there afterwards.
  EXPECT_FALSE(rt.LoadSceneNow("DoesNotExist", &error));
  EXPECT_NE(error.find("scenes/DoesNotExist.json"), std::string::npos);
  EXPECT_EQ(rt.activeSceneName(), "Small");
  EXPECT_NE(rt.Find("Root"), nullptr);
}

TEST_F(SceneFiles, SceneChangeKeepsPersistentObjectsOnly) {
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  GameObject* keep = rt.CreateObject("Keeper");
  rt.DontDestroyOnLoad(keep);
  // Held as a Ref because the scene change destroys this object: a Ref then tests false, while a
  // raw pointer would be left dangling.
  Ref<GameObject> old(rt.Find("Root"));
  rt.LoadScene("Small");
  // The requested change is checked after a frame has run. The same scene is loaded again, so
  // Find("Root") succeeds with a new object while the old reference is empty.
  rt.Frame(0.02f);
  EXPECT_FALSE(old);
  EXPECT_NE(rt.Find("Keeper"), nullptr);
  EXPECT_NE(rt.Find("Root"), nullptr);
}

TEST_F(SceneFiles, DumpListsObjectsWithTheirFields) {
  ASSERT_TRUE(rt.LoadSceneNow("Small"));
  nlohmann::json dump = DumpObjects(rt);
  // Points into the dump, which must stay unchanged while the pointer is in use.
  const nlohmann::json* root = nullptr;
  for (const auto& o : dump)
    if (o["path"] == "Root") root = &o;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ((*root)["position"], nlohmann::json::parse("[1,2,3]"));
  const auto& f = (*root)["components"][0]["fields"];
  EXPECT_EQ(f["count"], 7);
  // References are dumped as object paths, the same form scene text uses, and empty ones as null.
  EXPECT_EQ(f["target"], "Other/Deep");
  EXPECT_EQ(f["list"][1], nullptr);
  EXPECT_EQ(f["route"][0]["place"], "Root/Child");
  bool childListed = false;
  // Inactive objects belong in the dump too, marked as such.
  for (const auto& o : dump) childListed |= o["path"] == "Root/Child" && o["active"] == false;
  EXPECT_TRUE(childListed);
}

}  // namespace
}  // namespace lf::test
