// The material table, materials and lightmaps named by scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace lf::platform {
namespace {

namespace fs = std::filesystem;

// A content folder of its own: textures/grain.png (4x2, grey), textures/tinted.png
// (the same with one coloured texel), textures/baked/room.png
// and a materials.json the test writes.
class MaterialContent : public testing::Test {
 protected:
  // The cache is emptied first so nothing loaded by an earlier test is served here, and the old
  // content root is saved for TearDown. The process id in the folder name keeps runs side by side
  // apart; a folder left from a broken run is removed before the new one is made.
  void SetUp() override {
    Assets::ClearCache();
    saved_ = Runtime::ContentRoot();
    root_ = fs::temp_directory_path() / ("lf-material-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "textures" / "baked");
    PixelImage grain(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        // A chequer of 0.25 and 0.75 with equal channels, so the picture is grey.
        const float v = 0.25f + 0.5f * float((x + y) % 2);
        grain.Set(x, y, Color(v, v, v, 1));
      }
    ASSERT_TRUE(grain.WritePng((root_ / "textures" / "grain.png").string()));
    // Detail textures are grey; this one is tinted at one texel.
    grain.Set(3, 1, Color(0.75f, 0.7f, 0.75f, 1));
    ASSERT_TRUE(grain.WritePng((root_ / "textures" / "tinted.png").string()));
    ASSERT_TRUE(PixelImage(2, 2).WritePng((root_ / "textures" / "baked" / "room.png").string()));
    WriteTable(R"({"materials": {"oak": {"texture": "grain", "tileSize": 2, "roughness": 0.4, "relief": 0.7},
                                 "paint": {}}})");
    Runtime::SetContentRoot(root_.string());
  }
  // The root is put back and the cache emptied before the folder goes, so later tests neither look
  // in it nor get its assets.
  void TearDown() override {
    Runtime::SetContentRoot(saved_);
    Assets::ClearCache();
    fs::remove_all(root_);
  }
  // The stream is a temporary and closes at the end of its statement, so the text is written out
  // before the cache is emptied. Without the emptying, a table already loaded could still be used.
  void WriteTable(const std::string& text) {
    std::ofstream(root_ / "materials.json") << text;
    Assets::ClearCache();
  }
  // Returns the loader's error, empty on success. The objects of the last load are dropped first,
  // so objects[0] comes from this text.
  std::string Load(const std::string& text) {
    objects.clear();
    std::string error;
    SceneLoader(rt).LoadText(text, "scenes/T.json", objects, error);
    return error;
  }

  // Declared before objects, so the objects are destroyed first and the runtime outlives them.
  Runtime rt;
  std::vector<std::unique_ptr<GameObject>> objects;
  fs::path root_;
  std::string saved_;
};

TEST_F(MaterialContent, TheTableGivesEachMaterialItsTextureAndNumbers) {
  // ParseTable gets the text itself; the texture name is still looked up under the content root
  // set by SetUp.
  std::map<std::string, Material> table;
  std::string error;
  ASSERT_TRUE(Material::ParseTable(R"({"materials": {"oak": {"texture": "grain", "tileSize": 2, "roughness": 0.4,
                                                             "relief": 0.7}, "paint": {}}})",
                                   "materials.json", table, error))
      << error;
  ASSERT_EQ(table.size(), 2u);
  const Material& oak = table.at("oak");
  EXPECT_EQ(oak.name, "oak");
  ASSERT_NE(oak.texture, nullptr);
  EXPECT_EQ(oak.texture->pixels.width(), 4);
  EXPECT_EQ(oak.texture->pixels.height(), 2);
  EXPECT_FLOAT_EQ(oak.tileSize, 2);
  EXPECT_FLOAT_EQ(oak.roughness, 0.4f);
  EXPECT_FLOAT_EQ(oak.relief, 0.7f);
  // What an entry leaves out keeps its default; no texture is a flat colour.
  const Material& paint = table.at("paint");
  EXPECT_EQ(paint.texture, nullptr);
  EXPECT_FLOAT_EQ(paint.tileSize, Material{}.tileSize);
  EXPECT_FLOAT_EQ(paint.roughness, Material{}.roughness);
}

TEST_F(MaterialContent, ABadTableNamesTheFileAndTheJsonPath) {
  struct Case {
    const char* text;
    const char* where;
    const char* what;
  };
  // The where and what of a case are pieces of the message, looked for separately. The doubled oak
  // has an empty what, which find meets in any string, so that case checks just the file and the
  // path.
  const Case cases[] = {
      {R"([1, 2])", "materials.json: /:", "expected an object"},
      {R"({"materials": {}, "extra": 1})", "/extra", "unknown entry"},
      {R"({"materials": []})", "/materials", "expected an object of materials"},
      {R"({"materials": {"oak": 3}})", "/materials/oak", "expected an object"},
      {R"({"materials": {"oak": {"colour": 1}}})", "/materials/oak/colour", "unknown entry"},
      {R"({"materials": {"oak": {"texture": 7}}})", "/materials/oak/texture", "expected the name of a texture"},
      {R"({"materials": {"oak": {"texture": "nope"}}})", "/materials/oak/texture", "texture \"nope\""},
      {R"({"materials": {"oak": {"texture": "../grain"}}})", "/materials/oak/texture", ".."},
      {R"({"materials": {"oak": {"tileSize": 0}}})", "/materials/oak/tileSize", "above 0"},
      {R"({"materials": {"oak": {"tileSize": "big"}}})", "/materials/oak/tileSize", "\"big\""},
      {R"({"materials": {"oak": {"roughness": 1.5}}})", "/materials/oak/roughness", "at most 1"},
      {R"({"materials": {"oak": {"relief": -1}}})", "/materials/oak/relief", "from 0"},
      {R"({"materials": {"oak": {}, "oak": {}}})", "/materials/oak", ""},
      {R"({"materials": {"oak": )", "materials.json", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Seeded so that a parse which clears the table before it fails would be noticed.
    std::map<std::string, Material> table{{"kept", Material{}}};
    std::string error;
    EXPECT_FALSE(Material::ParseTable(c.text, "materials.json", table, error));
    EXPECT_NE(error.find("materials.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_EQ(table.count("kept"), 1u) << "a refused table leaves the old one";
  }
}

TEST_F(MaterialContent, AMeshRendererNamesItsMaterialAndLightmap) {
  // An empty error means success; without the assertion a failed load would leave objects[0]
  // reading an empty list.
  ASSERT_EQ(Load(R"({"objects": [{"name": "Floor", "components": [
      {"type": "MeshRenderer", "material": "oak", "lightmap": "baked/room"}]}]})"),
            "");
  auto* m = objects[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->material);
  EXPECT_EQ(m->material.name(), "oak");
  EXPECT_FLOAT_EQ(m->material->tileSize, 2);
  ASSERT_TRUE(m->lightmap);
  EXPECT_EQ(m->lightmap->pixels.width(), 2);
  // Null leaves either out.
  ASSERT_EQ(Load(R"({"objects": [{"name": "Wall", "components": [
      {"type": "MeshRenderer", "material": null, "lightmap": null}]}]})"),
            "");
  EXPECT_FALSE(objects[0]->GetComponent<MeshRenderer>()->material);
}

TEST_F(MaterialContent, WrongNamesAreSceneErrorsWithTheirPlace) {
  struct Case {
    const char* component;
    const char* where;
    const char* what;
  };
  // Each component is wrapped below into a scene of one object, so each path begins with
  // /objects/0/components/0 and ends with the entry at fault. The last name is refused for its
  // form, by its leading slash, and not as a texture that was not found.
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "material": "velvet"})", "/objects/0/components/0/material",
       "unknown material \"velvet\""},
      {R"({"type": "MeshRenderer", "material": 4})", "/objects/0/components/0/material", "material"},
      {R"({"type": "MeshRenderer", "lightmap": "baked/hall"})", "/objects/0/components/0/lightmap",
       "texture \"baked/hall\""},
      {R"({"type": "MeshRenderer", "lightmap": "/etc/passwd"})", "/objects/0/components/0/lightmap", "starts with '/'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string error =
        Load(std::string(R"({"objects": [{"name": "B", "components": [)") + c.component + "]}]}");
    EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    // A failed load hands over no half-built objects.
    EXPECT_TRUE(objects.empty());
  }
  // The unknown name's message lists what the table has.
  const std::string error = Load(R"({"objects": [{"name": "B", "components": [
      {"type": "MeshRenderer", "material": "velvet"}]}]})");
  EXPECT_NE(error.find("oak"), std::string::npos) << error;
  EXPECT_NE(error.find("paint"), std::string::npos) << error;
}

TEST_F(MaterialContent, ATintedDetailTextureIsRefusedWithItsPlace) {
  // Replaces the table of SetUp. tinted.png differs from grain.png just at (3, 1), where green is
  // 0.7 against 0.75.
  WriteTable(R"({"materials": {"oak": {"texture": "tinted"}}})");
  const std::string error = Load(R"({"objects": [{"name": "B", "components": [
      {"type": "MeshRenderer", "material": "oak"}]}]})");
  // The message carries both places: the entry at fault in the table and the component that named
  // the material.
  EXPECT_NE(error.find("materials.json: /materials/oak/texture"), std::string::npos) << error;
  EXPECT_NE(error.find("\"tinted\" is not grey at texel (3, 1)"), std::string::npos) << error;
  EXPECT_NE(error.find("/objects/0/components/0/material"), std::string::npos) << error;
}

TEST_F(MaterialContent, ABrokenTableFailsTheSceneThatNamesAMaterial) {
  // Roughness 3 is above the limit of 1. The fault in the table comes out as the error of the
  // scene that asked for it.
  WriteTable(R"({"materials": {"oak": {"roughness": 3}}})");
  const std::string error = Load(R"({"objects": [{"name": "B", "components": [
      {"type": "MeshRenderer", "material": "oak"}]}]})");
  EXPECT_NE(error.find("materials.json: /materials/oak/roughness"), std::string::npos) << error;
  EXPECT_NE(error.find("/objects/0/components/0/material"), std::string::npos) << error;
}

// The game's own table: every entry loads, with its texture where it names one.
TEST(GameMaterials, EveryEntryOfTheShippedTableLoads) {
  // Emptied so that textures are loaded anew. ParseTable is given the shipped text, but its
  // textures are looked up under the current content root, so this counts on MaterialContent
  // having put the root back.
  Assets::ClearCache();
  std::string text, error;
  std::ifstream in(std::string(LF_CONTENT_DIR) + "/materials.json");
  text.assign(std::istreambuf_iterator<char>(in), {});
  std::map<std::string, Material> table;
  ASSERT_TRUE(Material::ParseTable(text, "materials.json", table, error)) << error;
  // ParseTable covers every entry; this list adds that these names exist and that each has a
  // texture at least 64 wide. Renaming one in the table means changing it here.
  for (const char* name : {"wood_planks", "parquet", "tiles", "carpet", "wallpaper", "plaster", "marble",
                           "brushed_metal", "glass", "fabric"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(table.count(name), 1u);
    ASSERT_NE(table.at(name).texture, nullptr);
    EXPECT_GE(table.at(name).texture->pixels.width(), 64);
  }
}

}  // namespace
}  // namespace lf::platform
