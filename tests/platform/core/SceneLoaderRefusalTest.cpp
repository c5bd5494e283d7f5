/*
 * Feeds faulty scene and prefab text to the loader and checks that the error contains an expected
 * fragment. The fixture points the runtime at a temporary content folder, where tests write the
 * prefabs they need, while scene text goes in directly under the name scenes/T.json. Tables of
 * text and expected message run through ExpectRefused, and some tests also load a valid neighbour
 * of a refused case, which pins a limit from both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Probe.h"
#include "SceneText.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

// Scenes and prefabs that a designer's typo, a damaged file or a hostile one
// could produce. Each is refused with the file and the JSON path of the
// offending value, and none crashes the loader.
class SceneRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("lf-refusals-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "prefabs");
    fs::create_directories(root_ / "scenes");
    Runtime::SetContentRoot(root_.string());
  }
  void TearDown() override {
    // The content root is static state that outlives the fixture, so it is put back before the
    // folder goes; otherwise later tests in this process would look for content in a deleted
    // folder.
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    fs::remove_all(root_);
  }
  void Prefab(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a scene can ask for it.
    std::ofstream(root_ / "prefabs" / (name + ".json")) << text;
  }
  std::string LoadText(const std::string& text) { return SceneTextError(rt, text); }
  // Matches a fragment, so a case may leave out the file name or the tail of a message. Text that
  // loads gives an empty error, which contains no expected fragment, so wrongly accepted input
  // fails here too. The input is cut to 200 characters in the report because some cases run to
  // hundreds of thousands.
  void ExpectRefused(const std::string& text, const std::string& expected) {
    std::string error = LoadText(text);
    EXPECT_NE(error.find(expected), std::string::npos)
        << "got: " << error << "\nfor: " << text.substr(0, 200);
  }

  fs::path root_;
  Runtime rt;
};

// Puts raw JSON members into a component on object A, which has one child B. This fixes what the
// cases rely on: the component sits at /objects/0/components/0, and "A/B" names an object that
// exists. Inside this unnamed namespace the function hides the class of the same name.
std::string Probe(const std::string& fields) {
  return R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Probe", )" + fields +
         "}]}]}";
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A hierarchy of `depth` objects, each the only child of the one above.
std::string Nested(int depth) {
  // Writes depth - 1 openings, one innermost object without children, then as many closings, so
  // Nested(1) is a lone object. Each further object adds two JSON levels, its own braces and the
  // list around it.
  return R"({"objects": [)" + Repeat(R"({"name": "N", "children": [)", depth - 1) + R"({"name": "N"})" +
         Repeat("]}", depth - 1) + "]}";
}

TEST_F(SceneRefusals, NumbersOutOfRangeAreRefusedWithTheirPath) {
  struct Case {
    std::string text, expected;
  };
  // The whole numbers are chosen to look harmless if cut to 32 bits: 4294967297 would become layer
  // 1 and 4294967296 would become count 0. The range check therefore has to come before any
  // narrowing, and the layer messages quote the full value.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       "scenes/T.json: not valid JSON at /objects/0/position/0: number overflow parsing '1e400'"},
      {Probe(R"("speed": -1e400)"), "not valid JSON at /objects/0/components/0/speed: number overflow"},
      {Probe(R"("speed": 1e39)"),
       "scenes/T.json: /objects/0/components/0/speed: expected a number within the float range, got 1e+39"},
      {Probe(R"("offset": [0, 3.5e38, 0])"), "/objects/0/components/0/offset: expected a list of 3 numbers"},
      {R"({"objects": [{"name": "A", "scale": [1, 1, -1e39]}]})",
       "/objects/0/scale: expected a list of 3 numbers within the float range"},
      {R"({"objects": [{"name": "A", "layer": 4294967297}]})", "/objects/0/layer: layer 4294967297 is outside 0..31"},
      {R"({"objects": [{"name": "A", "layer": 2147483648}]})", "/objects/0/layer: layer 2147483648 is outside 0..31"},
      {R"({"objects": [{"name": "A", "layer": -2147483649}]})", "/objects/0/layer: layer -2147483649 is outside"},
      {Probe(R"("count": 4294967296)"), "/objects/0/components/0/count: expected a 32-bit whole number"},
      {Probe(R"("count": 18446744073709551615)"), "/objects/0/components/0/count: expected a 32-bit whole number"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
}

TEST_F(SceneRefusals, OverflowInAPrefabNamesThePrefabFile) {
  // The scene text is valid and only the prefab is not. The path counts from the root of the
  // prefab file, hence /position/1 without an /objects part.
  Prefab("Hot", R"({"name": "Hot", "position": [0, 1e400, 0]})");
  ExpectRefused(R"({"objects": [{"name": "A", "prefab": "Hot"}]})",
                "prefabs/Hot.json: not valid JSON at /position/1: number overflow");
}

TEST_F(SceneRefusals, DeepNestingIsRefusedNotOverflowingTheStack) {
  struct Case {
    std::string text, expected;
  };
  // Nested(30000) appears twice because each case checks one fragment, first the path and then the
  // limit. Nested(51) makes 103 JSON levels and the 120 brackets reach level 125, so both pass the
  // parser's limit of 128 and meet the later checks instead.
  const Case cases[] = {
      // Far too deep for any recursive reader: refused while parsing.
      {Nested(30000), "scenes/T.json: not valid JSON at /objects/0/children/0/"},
      {Nested(30000), "nested deeper than 128 levels"},
      // Within the JSON limit but deeper than a scene hierarchy may go.
      {Nested(51), "objects nest deeper than 50 levels"},
      // A deep wrong-typed value is quoted briefly, not dumped whole.
      {Probe(R"("count": )" + Repeat("[", 120) + Repeat("]", 120)),
       "/objects/0/components/0/count: expected a whole number, got [[[[[[[["},
      {Probe(R"("count": )" + Repeat("[", 100000) + Repeat("]", 100000)), "nested deeper than 128 levels"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
  // The hierarchy limit is inclusive: 50 objects load, 51 do not.
  EXPECT_EQ(LoadText(Nested(50)), "");

  // Quoting a large value stays short.
  std::string error = LoadText(Probe(R"("count": [)" + Repeat(R"("long text value", )", 5000) + "1]"));
  EXPECT_NE(error.find("expected a whole number"), std::string::npos) << error;
  // The list is about 95,000 characters long, so this bound holds only if the quoted value is cut
  // short.
  EXPECT_LT(error.size(), 200u) << error;
}

TEST_F(SceneRefusals, PrefabNestingReportsTheRealCycleOrTheDepthLimit) {
  // Builds a chain in which each prefab's child uses the next one, and P17 ends it with an empty
  // child list. Starting at P1 passes through 17 prefabs, one too many; starting at P2 passes
  // through 16.
  for (int i = 1; i <= 17; ++i)
    Prefab("P" + std::to_string(i), R"({"name": "P", "children": [)" +
                                        (i < 17 ? R"({"name": "C", "prefab": "P)" + std::to_string(i + 1) + R"("})"
                                                : std::string()) +
                                        "]}");
  // These two include each other. The scene asks for Loop1, but the error belongs to Loop2, whose
  // child closes the circle.
  Prefab("Loop1", R"({"name": "L", "children": [{"name": "C", "prefab": "Loop2"}]})");
  Prefab("Loop2", R"({"name": "L", "children": [{"name": "C", "prefab": "Loop1"}]})");
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "prefab": "P1"}]})",
       "prefabs nest deeper than 16 levels: P1 -> P2 -> P3 -> P4 -> P5 -> P6 -> P7 -> P8 -> P9 -> P10 -> P11 -> P12 "
       "-> P13 -> P14 -> P15 -> P16 -> P17"},
      {R"({"objects": [{"name": "A", "prefab": "Loop1"}]})",
       "prefabs/Loop2.json: /children/0/prefab: prefab \"Loop1\" includes itself: Loop1 -> Loop2 -> Loop1"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
  EXPECT_EQ(LoadText(R"({"objects": [{"name": "A", "prefab": "P2"}]})"), "");  // sixteen levels are fine
}

TEST_F(SceneRefusals, ErrorsNameTheExactPathInNestedLists) {
  struct Case {
    std::string text, expected;
  };
  // The faulty entry comes last in its list, after good ones, so a path that always named the
  // first element would not match. An unknown field is reported at the element that holds it, as
  // in route/2, with the key named in the message.
  const Case cases[] = {
      {Probe(R"("list": [null, "A/B", 3])"), "scenes/T.json: /objects/0/components/0/list/2: expected an object path"},
      {Probe(R"("route": [{"label": "a", "weights": [1, 2]}, {"label": "b", "weights": [3, "x"]}])"),
       "scenes/T.json: /objects/0/components/0/route/1/weights/1: expected a whole number, got \"x\""},
      {Probe(R"("route": [{"label": "a"}, {"label": "b"}, {"label": "c", "place": "A/Nobody"}])"),
       "scenes/T.json: /objects/0/components/0/route/2/place: dangling reference: no object \"A/Nobody\""},
      {Probe(R"("route": [{"weights": [1]}, {"weights": [2, 3]}, {"lable": "c"}])"),
       "scenes/T.json: /objects/0/components/0/route/2: unknown field \"lable\""},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
}

TEST_F(SceneRefusals, DuplicateKeysAreRefusedNamingBothValues) {
  struct Case {
    std::string text, expected;
  };
  // A repeat is refused whatever the values are: they may differ in type, have other keys between
  // them, or be equal, as the two empty lists are.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "name": "B"}]})",
       "scenes/T.json: not valid JSON at /objects/0/name: key given twice: first \"A\", then \"B\""},
      {Probe(R"("count": 1, "speed": 2, "count": [1, 2])"),
       "not valid JSON at /objects/0/components/0/count: key given twice: first 1, then [1, 2]"},
      {R"({"objects": [], "objects": []})", "not valid JSON at /objects: key given twice: first [], then []"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
}

TEST_F(SceneRefusals, ReferencePathsMustNameAnotherObjectExactly) {
  struct Case {
    std::string text, expected;
  };
  // The component sits on A, so "." means A itself, which a GameObject reference may not use. The
  // load after the table shows that "A", the same object by its full path, is accepted in the
  // list. An entirely empty path gets a different message from one with an empty part between or
  // beside slashes.
  const Case cases[] = {
      {Probe(R"("target": "A/")"), "/objects/0/components/0/target: object path \"A/\" has an empty part"},
      {Probe(R"("target": "A//B")"), "/objects/0/components/0/target: object path \"A//B\" has an empty part"},
      {Probe(R"("target": "/A")"), "/objects/0/components/0/target: object path \"/A\" has an empty part"},
      {Probe(R"("target": "")"), "/objects/0/components/0/target: expected an object path"},
      {Probe(R"("list": ["A/B", "."])"),
       "/objects/0/components/0/list/1: object path \".\" is the referring object itself"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
  // A component reference may still find a component on its own object.
  EXPECT_EQ(LoadText(Probe(R"("other": ".", "target": "./B", "list": ["A/B", "A"])")), "");
}

TEST_F(SceneRefusals, ContentNamesStayInsideTheirFolders) {
  // The prefab outside the folder exists and is valid, so its refusal has to come from the name
  // and not from a missing file.
  fs::create_directories(root_ / "outside");
  std::ofstream(root_ / "outside" / "Escape.json") << R"({"name": "Escape"})";
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "prefab": "../outside/Escape"}]})",
       "/objects/0/prefab: prefab name \"../outside/Escape\" holds \"..\""},
      {R"({"objects": [{"name": "A", "prefab": "/etc/hostname"}]})",
       "/objects/0/prefab: prefab name \"/etc/hostname\" starts with '/'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "../outside/x"}]}]})",
       "/objects/0/components/0/sprite: sprite name \"../outside/x\" holds \"..\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "/dev/zero"}]}]})",
       "/objects/0/components/0/clip: sound name \"/dev/zero\" starts with '/'"},
  };
  for (const auto& c : cases) ExpectRefused(c.text, c.expected);
}

TEST_F(SceneRefusals, SceneFilesThatAreNotRegularFilesAreRefused) {
  // Opening a pipe for reading normally blocks until a writer appears, so a loader that opened
  // this one before checking its kind would hang the test.
  ASSERT_EQ(::mkfifo((root_ / "scenes" / "Pipe.json").c_str(), 0600), 0);
  fs::create_directories(root_ / "scenes" / "Folder.json");
  struct Case {
    const char* scene;
    const char* expected;
  };
  const Case cases[] = {
      {"Pipe", "scenes/Pipe.json: not a regular file"},
      {"Folder", "scenes/Folder.json: not a regular file"},
      {"Missing", "scenes/Missing.json: no such scene file"},
  };
  // These cases call LoadScene with a scene name, because what is tested is the file found on disk
  // and not its text.
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<GameObject>> out;
    std::string error;
    EXPECT_FALSE(SceneLoader(rt).LoadScene(c.scene, out, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lf::test
