// Models from glTF files: what the loader reads, what it refuses, and how a
// ModelRenderer turns a model into scene objects an Animator can move.
#include "platform/model/Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GltfFixture.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/model/ModelRenderer.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace lf::test {
namespace {

using namespace lf::platform;
namespace fs = std::filesystem;

constexpr float kEps = 1e-4f;
// Sine and cosine of 45 degrees, the parts of a quaternion for a 90 degree turn.
const float kHalfSqrt2 = std::sqrt(0.5f);

// Uses EXPECT, so all three components are checked and the test goes on after a mismatch. Failures
// are reported at these lines, so callers in loops add a SCOPED_TRACE to tell the rounds apart.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Runs the same checks on both ways of storing the buffer, so the loader must give the same model
// whether the bytes come from a data URI or from arm.bin.
TEST(GltfModel, LoadsNodesPartsAndClipsOfAFile) {
  const fs::path dir = ScratchDir("gltf-load");
  for (bool embed : {true, false}) {
    SCOPED_TRACE(embed ? "embedded buffer" : "buffer beside the file");
    std::string error;
    auto m = Model::LoadFile(GltfFixture::Arm().Write(dir, "arm", embed), error);
    // ASSERT rather than EXPECT here and on the sizes below, because the lines after them
    // dereference or index the result.
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->nodes.size(), 3u);
    EXPECT_EQ(m->PathOf(2), "Root/Arm/Hand");
    EXPECT_EQ(m->nodes[1].parent, 0);
    ExpectNear(m->nodes[0].position, {0, 1, 0});
    ExpectNear(m->nodes[1].rotation * Vec3(1, 0, 0), {0, 1, 0});  // 90 degrees about z
    ExpectNear(m->nodes[2].position, {0, -1, 0});

    ASSERT_EQ(m->nodes[1].parts.size(), 1u);
    const ModelPart& part = m->nodes[1].parts[0];
    EXPECT_EQ(part.color, Color(1, 0, 0, 1));
    ExpectNear(part.emissive, {0.5f, 0.25f, 0});
    ASSERT_EQ(part.mesh->vertices.size(), 3u);
    ExpectNear(part.mesh->vertices[1].position, {1, 0, 0});
    ExpectNear(part.mesh->vertices[1].normal, {0, 0, 1});
    // The file holds 16-bit indices; the loaded mesh holds them as 32-bit.
    EXPECT_EQ(part.mesh->indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(m->nodes[0].parts.empty());

    ASSERT_EQ(m->clips.size(), 1u);
    const AnimationClip& wave = m->clips[0];
    EXPECT_EQ(wave.name, "Wave");
    // The clip lasts as long as its longest track: the turn's last key is at 1 s, the root's at 2
    // s.
    EXPECT_FLOAT_EQ(wave.Duration(), 2);
    ASSERT_EQ(wave.tracks.size(), 2u);
    // Tracks come in the order of the file's channels and name their node by its path from the
    // model's root, not by index.
    EXPECT_EQ(wave.tracks[0].path, "Root/Arm");
    EXPECT_EQ(wave.tracks[0].property, "quaternion");
    EXPECT_EQ(wave.tracks[1].path, "Root");
    EXPECT_EQ(wave.tracks[1].property, "position");
  }
}

// Each triangle of a skinned mesh goes whole to one joint, the one with the most weight over its
// three corners, and becomes an ordinary part of that joint's node. Its vertices are moved into
// the joint's frame by the inverse bind matrix.
TEST(GltfModel, SkinnedMeshesRideOnTheirJointsTriangleByTriangle) {
  const fs::path dir = ScratchDir("gltf-skin");
  std::string error;
  auto m = Model::LoadFile(GltfFixture::SkinnedArm().Write(dir, "skinned"), error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->nodes.size(), 4u);
  EXPECT_EQ(m->PathOf(3), "Body");
  EXPECT_TRUE(m->nodes[3].parts.empty()) << "the skinned node draws nothing itself";
  ASSERT_EQ(m->nodes[1].parts.size(), 2u) << "the arm: its own sleeve and the skin's upper triangle";
  ASSERT_EQ(m->nodes[2].parts.size(), 1u) << "the hand: the skin's lower triangle";
  // Index 1 because the arm's own sleeve comes first, and the skin's part is added after it.
  const MeshData& upper = *m->nodes[1].parts[1].mesh;
  ASSERT_EQ(upper.vertices.size(), 3u);
  // In the arm's own frame: the bind placement at y 1 undone.
  ExpectNear(upper.vertices[0].position, {0, 0, 0});
  // This corner has 0.3 of its weight on the hand, yet lands exactly in the arm's frame: (0.1, 1,
  // 0) becomes (0.1, 0, 0). Blending the two joints' matrices would have left y at 0.3.
  ExpectNear(upper.vertices[1].position, {0.1f, 0, 0});
  ExpectNear(upper.vertices[2].position, {0, -0.1f, 0});
  ExpectNear(upper.vertices[1].normal, {0, 0, 1});
  const MeshData& lower = *m->nodes[2].parts[0].mesh;
  // The hand's bind placement is the origin, so its vertices keep the file's coordinates.
  ExpectNear(lower.vertices[2].position, {0, -0.1f, 0});
  EXPECT_EQ(m->nodes[2].parts[0].color, Color(1, 0, 0, 1));

  GltfFixture bad = GltfFixture::SkinnedArm();
  bad.doc["skins"][0]["joints"] = nlohmann::json::array({1});  // the hand's triangle names joint 1 of one
  // The matrix count drops to 1 along with the joint list, so the vertices' joint number is the
  // only mismatch left to report. The skin stores an accessor index here, hence the lookup.
  bad.doc["accessors"][bad.doc["skins"][0]["inverseBindMatrices"].get<int>()]["count"] = 1;
  EXPECT_FALSE(Model::LoadFile(bad.Write(dir, "badjoint"), error));
  EXPECT_NE(error.find("joint 1 past the skin's 1 joints"), std::string::npos) << error;
}

// Values of the fixture's clip at given times: linear keys blend, step keys hold.
struct SampleCase {
  const char* name;
  // Index into the clip's tracks: 0 is the arm's turn, 1 the root's steps.
  size_t track;
  float time;
  // Sampling gives four components for both kinds of track; a position leaves the last at 0.
  Vec4 value;
};

TEST(GltfModel, ClipsSampleAsTheirKeysSay) {
  const fs::path dir = ScratchDir("gltf-sample");
  std::string error;
  auto m = Model::LoadFile(GltfFixture::Arm().Write(dir, "arm"), error);
  ASSERT_TRUE(m) << error;
  // A quaternion holds half its angle, so the 45 degree turn reached halfway has the sine and
  // cosine of 22.5 degrees.
  const float s = std::sin(glm::radians(22.5f)), c = std::cos(glm::radians(22.5f));
  // Linear keys blend component by component. Halfway between (0, 0, 0, 1) and (0.707, 0, 0,
  // 0.707) is about (0.354, 0, 0, 0.854), which has length 0.924 and is not yet a unit quaternion.
  // The step track holds y 1 until its key at 1 s, then y 3.
  const SampleCase cases[] = {
      {"turn at rest", 0, 0, {0, 0, 0, 1}},
      {"turn halfway (before normalising)", 0, 0.5f, {kHalfSqrt2 / 2, 0, 0, (1 + kHalfSqrt2) / 2}},
      {"turn done", 0, 1, {kHalfSqrt2, 0, 0, kHalfSqrt2}},
      {"turn holds after its last key", 0, 1.7f, {kHalfSqrt2, 0, 0, kHalfSqrt2}},
      {"step before its key", 1, 0.99f, {0, 1, 0, 0}},
      {"step after its key", 1, 1.01f, {0, 3, 0, 0}},
      {"step at the end", 1, 2, {0, 3, 0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Vec4 v = m->clips[0].tracks[k.track].Sample(k.time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], k.value[i], kEps);
  }
  // Normalised, the halfway blend is the 45 degree turn.
  const Vec4 half = glm::normalize(m->clips[0].tracks[0].Sample(0.5f));
  // Dividing (0.354, 0.854) by the length 0.924 gives about (0.383, 0.924), the sine and cosine of
  // 22.5 degrees.
  EXPECT_NEAR(half.x, s, 1e-3f);
  EXPECT_NEAR(half.w, c, 1e-3f);
}

// Broken files: each is refused with a message naming the file and the fault.
struct BrokenCase {
  const char* name;
  // Edits a freshly built arm before it is written, so a case needs to state only what differs
  // from a file that loads.
  std::function<void(GltfFixture&)> breakIt;
  // Text the error must contain, a fragment rather than the whole message.
  const char* message;
};

TEST(GltfModel, BrokenFilesAreRefusedWithTheFaultNamed) {
  const fs::path dir = ScratchDir("gltf-broken");
  // The file outside the folder really exists and holds 16 bytes, the length its case declares.
  // The refusal must therefore come from where it lies, not from a missing or short file.
  std::ofstream(dir.parent_path() / "lf-outside.bin") << "0123456789abcdef";
  // Accessor numbers follow the order in which the fixture adds them. The huge count is picked for
  // its product: 2^62 elements of 12 bytes are 3 * 2^64, which wraps to 0 in 64 bits and would
  // pass a plain sum check. A count of 50 needs 600 bytes from a view of 36. The clip-times case
  // points at the VEC3 positions where SCALAR times belong.
  const BrokenCase cases[] = {
      {"an index past the vertices",
       [](GltfFixture& f) {
         // Positions and normals shrink together so that their counts still agree and index 2 is
         // the only thing wrong.
         f.doc["accessors"][0]["count"] = 2;  // positions
         f.doc["accessors"][1]["count"] = 2;  // normals
       },
       "index 2 past the 2 vertices"},
      {"an accessor past its view", [](GltfFixture& f) { f.doc["accessors"][1]["count"] = 50; }, "runs past the end"},
      {"positions of the wrong type", [](GltfFixture& f) { f.doc["accessors"][0]["type"] = "VEC4"; }, "POSITION"},
      {"a node cycle", [](GltfFixture& f) { f.doc["nodes"][2]["children"] = nlohmann::json::array({0}); }, "reached twice"},
      {"a node that is its own child", [](GltfFixture& f) { f.doc["nodes"][2]["children"] = nlohmann::json::array({2}); },
       "reached twice"},
      {"a count so large the byte sum would wrap",
       [](GltfFixture& f) { f.doc["accessors"][0]["count"] = uint64_t(1) << 62; }, "runs past the end"},
      {"a stride shorter than an element", [](GltfFixture& f) { f.doc["bufferViews"][0]["byteStride"] = 4; }, ""},
      {"a scene that is not there", [](GltfFixture& f) { f.doc["scene"] = 5; }, ""},
      {"a missing mesh", [](GltfFixture& f) { f.doc["nodes"][1]["mesh"] = 7; }, "mesh"},
      {"a missing material", [](GltfFixture& f) { f.doc["meshes"][0]["primitives"][0]["material"] = 5; }, "material"},
      {"clip times of the wrong type", [](GltfFixture& f) { f.doc["animations"][0]["samplers"][0]["input"] = 0; },
       "times"},
      {"clip values that do not match the times",
       [](GltfFixture& f) { f.doc["animations"][0]["samplers"][0]["output"] = 7; }, "values"},
      {"a buffer outside the model's folder",
       [](GltfFixture& f) {
         // Write puts a document's own buffers in place of the ones it makes, so this entry
         // reaches the file as it stands.
         f.doc["buffers"] = nlohmann::json::array({nlohmann::json{{"byteLength", 16}, {"uri", "../lf-outside.bin"}}});
       },
       "outside"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A new fixture for each case, so one case's damage does not carry into the next; each
    // overwrites the same broken.gltf.
    GltfFixture f = GltfFixture::Arm();
    k.breakIt(f);
    const std::string path = f.Write(dir, "broken");
    std::string error;
    EXPECT_FALSE(Model::LoadFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
  }
  // Binary files cut short or claiming more than they hold.
  const std::string json = R"({"asset": {"version": "2.0"}})";
  // Builds a binary glTF: a 12-byte header (magic, version, total length), then one chunk with its
  // length, type and JSON text. `claimed` is the length the chunk states, true or not, and `keep`
  // is how many bytes reach the disk.
  auto glb = [&](const std::string& name, uint32_t claimed, size_t keep) {
    std::string bytes = "glTF";
    // Appends the number as it lies in memory, which is the little-endian order of the format on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // 12 bytes of header and 8 of chunk header come before the JSON. This total stays truthful, so
    // in the first file only the chunk's own length is wrong.
    u32(uint32_t(20 + json.size()));
    u32(claimed);
    u32(0x4E4F534A);  // "JSON"
    bytes += json;
    std::ofstream(dir / name, std::ios::binary) << bytes.substr(0, keep);
    return (dir / name).string();
  };
  // The first file is whole but its chunk claims 1000 bytes more than it holds. The second stops
  // after 6 bytes, inside the version number.
  for (const std::string& path : {glb("lying.glb", uint32_t(json.size() + 1000), std::string::npos), glb("short.glb", 0, 6)}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(Model::LoadFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }

  std::string error;
  EXPECT_FALSE(Model::LoadFile((dir / "none.gltf").string(), error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  std::ofstream(dir / "text.gltf") << "this is not glTF";
  EXPECT_FALSE(Model::LoadFile((dir / "text.gltf").string(), error));
  EXPECT_NE(error.find("text.gltf"), std::string::npos) << error;
  // It lies beside the scratch folder, so clearing that folder on a later run would not remove it.
  fs::remove(dir.parent_path() / "lf-outside.bin");
}

struct NameCase {
  const char* name;
  bool valid;
};

// Only a path segment that is exactly ".." climbs out, so "a..b" is a fine name. Backslashes and
// drive prefixes are refused as well as leading slashes, so a name is judged alike on each
// platform.
TEST(GltfModel, ModelNamesStayInsideTheModelsFolder) {
  const NameCase cases[] = {
      {"guard", true},        {"props/torch", true}, {"a..b", true},          {"", false},
      {"..", false},          {"../guard", false},   {"props/../../x", false}, {"/etc/guard", false},
      {"props\\..\\x", false}, {"c:guard", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::string error;
    EXPECT_EQ(Model::ValidName(k.name, error), k.valid) << error;
    // The error text is set exactly when the name is refused.
    EXPECT_EQ(error.empty(), k.valid);
  }
}

// A content folder of its own holding models/arm.gltf.
class ModelContent : public testing::Test {
 protected:
  // The content root and the asset cache are shared by the whole process. The cache is cleared so
  // that an "arm" loaded earlier from another folder is not handed out here, and the old root is
  // saved before it is replaced.
  void SetUp() override {
    Log::Clear();
    Assets::ClearCache();
    saved_ = Runtime::ContentRoot();
    root_ = ScratchDir("model-content");
    fs::create_directories(root_ / "models");
    GltfFixture::Arm().Write(root_ / "models", "arm");
    Runtime::SetContentRoot(root_.string());
    // Installed before a test creates objects, so their animators find the system that drives
    // them.
    rt.Install(std::make_unique<AnimationSystem>());
  }
  // Puts the old root back and drops what was cached from the scratch folder, so later tests do
  // not see this model.
  void TearDown() override {
    Runtime::SetContentRoot(saved_);
    Assets::ClearCache();
  }

  Runtime rt;
  fs::path root_;
  std::string saved_;
};

TEST_F(ModelContent, AssetsFindModelsByNameAndRefuseEscapes) {
  std::string error;
  Asset<Model> m;
  EXPECT_TRUE(m.Load("arm", error)) << error;
  EXPECT_EQ(m->nodes.size(), 3u);
  // This path would lead back to the real arm.gltf, so the refusal is about the name and not about
  // a missing file.
  EXPECT_FALSE(m.Load("../models/arm", error));
  EXPECT_NE(error.find(".."), std::string::npos) << error;
  EXPECT_FALSE(m.Load("missing", error));
  EXPECT_NE(error.find("no model \"missing\""), std::string::npos) << error;
}

// Waking the object makes the renderer create one child object per node, with a MeshRenderer where
// the node has a part, and offer the model's clips to the animator on the same object.
TEST_F(ModelContent, ARendererBuildsTheNodesAndHandsItsClipsToTheAnimator) {
  GameObject* o = rt.CreateObject("Character");
  o->SetActive(false);  // set up before it wakes
  auto* renderer = o->AddComponent<ModelRenderer>();
  auto* anim = o->AddComponent<Animator>();
  std::string error;
  ASSERT_TRUE(renderer->model.Load("arm", error)) << error;
  anim->states = {{"Wave", "Wave", false, 1}};
  o->SetActive(true);

  // These objects exist only once the renderer has woken; the test itself creates none of them.
  GameObject* arm = o->Find("Root/Arm");
  ASSERT_TRUE(arm);
  ASSERT_TRUE(o->Find("Root/Arm/Hand"));
  EXPECT_EQ(renderer->nodes().size(), 3u);
  auto* mesh = arm->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->color, Color(1, 0, 0, 1));
  ASSERT_TRUE(mesh->mesh && mesh->mesh->data);
  EXPECT_EQ(mesh->mesh->data->vertices.size(), 3u);
  // The clip's first keys pose the arm at once: straight down from the root.
  ExpectNear(o->Find("Root/Arm/Hand")->transform().position(), {0, 0, 0});

  // Without an animator the nodes keep the model's placements (the arm turned about z).
  GameObject* statue = rt.CreateObject("Statue");
  statue->SetActive(false);
  statue->AddComponent<ModelRenderer>()->model = Asset<Model>::Named("arm");
  statue->SetActive(true);
  ASSERT_TRUE(statue->Find("Root/Arm/Hand"));
  // The turn of 90 degrees about z takes the hand's offset (0, -1, 0) to (1, 0, 0), and the root
  // adds y 1. The animated character above has its hand at the origin instead, as the clip's first
  // key replaces that turn.
  ExpectNear(statue->Find("Root/Arm/Hand")->transform().position(), {1, 1, 0});

  ASSERT_EQ(anim->ClipsNamed("Wave").size(), 1u);
  EXPECT_TRUE(anim->clips.empty()) << "the model's clips are shared, not copied in";
  EXPECT_EQ(anim->currentState(), "Wave");
  // Ten frames of 0.05 s reach 0.5 s, half of the one-second turn.
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);
  // Halfway through the turn about x, on top of nothing: 45 degrees.
  const Vec3 up = arm->transform().localRotation() * Vec3(0, 1, 0);
  // Turning the y axis by 45 degrees about x gives (0, cos 45, sin 45); a remaining turn about z
  // would show here as a smaller y.
  EXPECT_NEAR(up.y, std::cos(glm::radians(45.0f)), 1e-3f);
  EXPECT_NEAR(up.z, std::sin(glm::radians(45.0f)), 1e-3f);
  // Now at 1.1 s, two frames past the step at 1 s, so rounding in the summed frame times cannot
  // decide the result.
  for (int i = 0; i < 12; ++i) rt.Frame(0.05f);
  ExpectNear(o->Find("Root")->transform().localPosition(), {0, 3, 0});
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Animator"));
}

// Points at a scene object; stands in for components that name model nodes.
class NodeProbe : public Component {
  LF_COMPONENT(NodeProbe)
 public:
  Ref<GameObject> target;
  // The field's name is the key scene files use for it, as in the scene that points a probe at the
  // hand.
  void Reflect(Fields& f) override { f.field("target", target); }
};
// Lets scene text create the probe by its type name.
LF_REGISTER_COMPONENT(NodeProbe)

// A part whose glTF material is named like an entry of the material table
// is shaded by that entry (the fixture's triangle is "red"); others keep
// their colour alone.
TEST_F(ModelContent, APartNamedLikeATableMaterialIsShadedByIt) {
  for (bool listed : {true, false}) {
    // The table is rewritten in each round and the cache cleared afterwards, before the object
    // wakes; otherwise the second round could still see the first round's table.
    std::ofstream(root_ / "materials.json")
        << (listed ? R"({"materials": {"red": {"roughness": 0.1}}})" : R"({"materials": {"blue": {}}})");
    Assets::ClearCache();
    GameObject* o = rt.CreateObject(listed ? "Polished" : "Plain");
    o->SetActive(false);
    o->AddComponent<ModelRenderer>()->model = Asset<Model>::Named("arm");
    o->SetActive(true);
    GameObject* arm = o->Find("Root/Arm");
    ASSERT_TRUE(arm);
    auto* mesh = arm->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->color, Color(1, 0, 0, 1)) << "the model's own colour stays";
    if (listed) {
      ASSERT_TRUE(mesh->material);
      EXPECT_EQ(mesh->material.name(), "red");
      EXPECT_FLOAT_EQ(mesh->material->roughness, 0.1f);
    } else {
      // With no entry called "red" the part gets no material at all, rather than a default one.
      EXPECT_FALSE(mesh->material);
    }
  }
}

// The scene text refers to nodes it does not contain: the probe's target is an object the renderer
// creates from the model. Such references must therefore be resolved after the nodes are built.
TEST_F(ModelContent, SceneFilesNameModelNodesAndAddTracksToModelClips) {
  const char* scene = R"({"objects": [{"name": "Guard", "children": [
    {"name": "Character", "components": [
      {"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}],
       "clips": [{"name": "Wave", "tracks": [{"path": "../Marker", "property": "position",
                                              "keys": [{"time": 0, "value": [0, 0, 0, 0]}, {"time": 1, "value": [4, 0, 0, 0]}]}]}]},
      {"type": "ModelRenderer", "model": "arm"},
      {"type": "NodeProbe", "target": "./Root/Arm/Hand"}]},
    {"name": "Marker"}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("ModelScene", scene, &error)) << error;
  GameObject* character = rt.Find("Guard/Character");
  ASSERT_TRUE(character);
  auto* probe = character->GetComponent<NodeProbe>();
  EXPECT_EQ(probe->target.get(), character->Find("Root/Arm/Hand"));

  auto* anim = character->GetComponent<Animator>();
  const auto wave = anim->ClipsNamed("Wave");
  ASSERT_EQ(wave.size(), 2u) << "the scene's clip plays along with the model's";
  // The model's clip comes first with its two tracks, then the scene's with the marker's single
  // one.
  EXPECT_EQ(wave[0]->tracks.size(), 2u);
  EXPECT_EQ(wave[1]->tracks.back().path, "../Marker");
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);
  // The marker goes from 0 to 4 in one second, so it is at 2 after ten frames of 0.05 s. Its path
  // starts with "..", so a clip can move objects outside the animator's own subtree.
  EXPECT_NEAR(rt.Find("Guard/Marker")->transform().localPosition().x, 2, 1e-3f);
  EXPECT_NEAR(character->Find("Root/Arm")->transform().localRotation().x, std::sin(glm::radians(22.5f)), 1e-3f);
}

// Track paths are read from the animator's object. When the model sits on a child, the paths must
// gain that child's name, or they would find no nodes.
TEST_F(ModelContent, AModelBelowTheAnimatorsObjectHandsItsClipsUpWithTheirPathsFromThere) {
  const char* scene = R"({"objects": [{"name": "Guard", "components": [
      {"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]}],
    "children": [{"name": "Body", "components": [{"type": "ModelRenderer", "model": "arm"}]}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Above", scene, &error)) << error;
  auto* anim = rt.Find("Guard")->GetComponent<Animator>();
  ASSERT_EQ(anim->ClipsNamed("Wave").size(), 1u);
  EXPECT_EQ(anim->ClipsNamed("Wave")[0]->tracks[0].path, "Body/Root/Arm");
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);
  EXPECT_NEAR(rt.Find("Guard/Body/Root/Arm")->transform().localRotation().x, std::sin(glm::radians(22.5f)), 1e-3f);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Animator"));
}

// A and B have the model at the same place below their animators, so both can use the very same
// clip objects. C carries the model on the animator's own object and needs clips with other paths.
TEST_F(ModelContent, CharactersShowingTheSameModelShareOneCopyOfItsClips) {
  std::string scene = R"({"objects": [)";
  for (const char* name : {"A", "B"})
    scene += std::string(name == std::string("B") ? "," : "") + R"({"name": ")" + name + R"(", "components": [
      {"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]}],
      "children": [{"name": "Body", "components": [{"type": "ModelRenderer", "model": "arm"}]}]})";
  scene += R"(, {"name": "C", "components": [{"type": "Animator"}, {"type": "ModelRenderer", "model": "arm"}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Crowd", scene, &error)) << error;
  const auto a = rt.Find("A")->GetComponent<Animator>()->ClipsNamed("Wave");
  const auto b = rt.Find("B")->GetComponent<Animator>()->ClipsNamed("Wave");
  const auto c = rt.Find("C")->GetComponent<Animator>()->ClipsNamed("Wave");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(c.size(), 1u);
  // Compares pointers, not contents: equal clips in separate copies would fail here.
  EXPECT_EQ(a[0], b[0]);
  EXPECT_NE(a[0], c[0]) << "another place below the animator names the nodes by other paths";
  EXPECT_EQ(c[0]->tracks[0].path, "Root/Arm");
  // Each still moves its own nodes.
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);
  // The shared clip holds no playing state or node links of one character, so both arms reach 45
  // degrees.
  EXPECT_NEAR(rt.Find("A/Body/Root/Arm")->transform().localRotation().x, std::sin(glm::radians(22.5f)), 1e-3f);
  EXPECT_NEAR(rt.Find("B/Body/Root/Arm")->transform().localRotation().x, std::sin(glm::radians(22.5f)), 1e-3f);
}

// The same character three ways: every node in the scene, only what is
// read, and one node kept by name.
TEST_F(ModelContent, ACrowdCharacterDrawsItsPartsOnThePoseAndWritesOnlyTheNodesItKeeps) {
  const char* scene = R"({"objects": [
    {"name": "Full", "components": [{"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]},
                                    {"type": "ModelRenderer", "model": "arm"}]},
    {"name": "Lean", "components": [{"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]},
                                    {"type": "ModelRenderer", "model": "arm", "poseAllNodes": false}]},
    {"name": "Kept", "components": [{"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]},
                                    {"type": "ModelRenderer", "model": "arm", "poseAllNodes": false,
                                     "exposedNodes": ["Root/Arm"]}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Crowd", scene, &error)) << error;
  GameObject* full = rt.Find("Full/Root/Arm");
  GameObject* lean = rt.Find("Lean/Root/Arm");
  GameObject* kept = rt.Find("Kept/Root/Arm");
  ASSERT_TRUE(full && lean && kept);
  // Taken before the first frame, as the yardstick for nodes that the animation must leave alone.
  const Quat rest = lean->transform().localRotation();
  const Vec3 restRoot = rt.Find("Lean/Root")->transform().localPosition();
  // Thirty frames make 1.5 s, which covers the whole turn and the root's step at 1 s.
  for (int i = 0; i < 30; ++i) {
    rt.Frame(0.05f);
    SCOPED_TRACE(i);
    // All three draw the arm where the pose puts it.
    const Mat4 seen = full->transform().localToWorld();
    for (GameObject* arm : {full, lean, kept}) {
      // Asks the renderer for the matrix it draws with, not the object's transform. For the lean
      // character the two differ, since the pose moves the drawing but not the scene object.
      const Mat4 drawn = arm->GetComponent<MeshRenderer>()->worldMatrix();
      // The four columns are the three axes and the position, so turn, scale and place are all
      // compared.
      for (int c = 0; c < 4; ++c) ExpectNear(Vec3(drawn[c]), Vec3(seen[c]));
    }
    // The kept arm and the root above it follow in the scene; the lean one's do not.
    EXPECT_NEAR(std::abs(glm::dot(kept->transform().localRotation(), full->transform().localRotation())), 1, 1e-6f);
    ExpectNear(rt.Find("Kept/Root")->transform().localPosition(), rt.Find("Full/Root")->transform().localPosition());
    // Exact equality, with no tolerance: the node must not be written at all, not merely end up
    // close.
    EXPECT_EQ(lean->transform().localRotation(), rest);
    EXPECT_EQ(rt.Find("Lean/Root")->transform().localPosition(), restRoot);
  }
  // Guards against the checks above passing because nothing moved.
  EXPECT_GT(std::abs(glm::dot(full->transform().localRotation(), rest) - 1), 1e-3f) << "the arm did turn";
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

// One wrong name in the list costs only that entry: the scene still loads, an error names the path
// and the object, and the hand beside it is still kept up to date.
TEST_F(ModelContent, KeepingANodeTheModelDoesNotHaveIsReportedWithItsPath) {
  const char* scene = R"({"objects": [{"name": "Character", "components": [
    {"type": "Animator", "defaultState": "Wave", "states": [{"name": "Wave", "clip": "Wave"}]},
    {"type": "ModelRenderer", "model": "arm", "poseAllNodes": false, "exposedNodes": ["Root/Leg", "Root/Arm/Hand"]}]}]})";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Typo", scene, &error)) << error;
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Root/Leg\"")) << "the unknown node is named";
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Character\""));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Root/Arm/Hand")) << "the real one is kept without a complaint";
  Skeleton* skeleton = rt.Find("Character")->GetComponent<ModelRenderer>()->skeleton();
  ASSERT_TRUE(skeleton);
  GameObject* hand = rt.Find("Character/Root/Arm/Hand");
  for (int i = 0; i < 10; ++i) {
    rt.Frame(0.05f);
    // The skeleton finds the node's index from its scene object; both must give the same world
    // position in each frame, not just at the end.
    ExpectNear(hand->transform().position(), skeleton->WorldPosition(skeleton->IndexOf(hand)));
  }
  // At 0.5 s the root is still at y 1 and the arm has turned 45 degrees about x. That takes the
  // hand's offset (0, -1, 0) to (0, -0.707, -0.707), so it stands at about (0, 0.293, -0.707).
  ExpectNear(hand->transform().position(), {0, 1 - std::cos(glm::radians(45.0f)), -std::sin(glm::radians(45.0f))});
}

// A missing model makes the whole load fail, and the error gives the place of the bad field in the
// scene text as well as the model's name.
TEST_F(ModelContent, ASceneNamingAModelThatIsNotThereIsRefused) {
  const char* scene = R"({"objects": [{"name": "Character", "components": [{"type": "ModelRenderer", "model": "ghost"}]}]})";
  std::string error;
  EXPECT_FALSE(rt.LoadSceneText("Missing", scene, &error));
  EXPECT_NE(error.find("no model \"ghost\""), std::string::npos) << error;
  EXPECT_NE(error.find("/objects/0/components/0/model"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf::test
