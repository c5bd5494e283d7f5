// Which shading parts a surface's batch is drawn with.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/MeshShading.h"

namespace lf::platform {
namespace {

// One row: a surface and the fog switch go in, and the part names joined by plus signs are
// expected out.
struct Case {
  const char* name;
  Surface surface;
  bool fog;
  const char* parts;
};

// The texture ids are plain numbers here; nothing is loaded for them.
Surface Textured(float relief, float roughness, TextureId lightmap = kNoTexture) {
  Surface s;
  s.detail = 3;
  s.relief = relief;
  s.roughness = roughness;
  s.lightmap = lightmap;
  return s;
}

// Roughness 1 keeps the gloss part out, so the lightmap is the only part the table expects.
Surface Baked(TextureId lightmap) {
  Surface s;
  s.roughness = 1;
  s.lightmap = lightmap;
  return s;
}

Surface Rough(float roughness) {
  Surface s;
  s.roughness = roughness;
  return s;
}

TEST(MeshShading, ASurfaceGetsThePartsItUsesAndNoOthers) {
  // The rows at 0.74 and 0.76 close in on the roughness where the gloss part is dropped.
  const Case cases[] = {
      {"a model in flat colour", Surface{}, false, "plain"},
      {"the same in fog", Surface{}, true, "fog"},
      {"carpet: textured, relief, rough", Textured(0.6f, 1.0f), false, "detail+relief"},
      {"a texture without relief", Textured(0, 1.0f), false, "detail"},
      {"a marble floor with its bake", Textured(0.2f, 0.2f, 5), true, "detail+relief+lightmap+gloss+fog"},
      {"a baked ceiling in flat colour", Baked(5), false, "lightmap"},
      {"polished gold", Rough(0.15f), false, "gloss"},
      {"just shiny enough", Rough(0.74f), false, "gloss"},
      {"too rough to see a highlight", Rough(0.76f), false, "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(MeshShading::For(c.surface, c.fog).Name(), c.parts) << c.name;
}

TEST(MeshShading, EachSetOfPartsHasItsOwnIndexAndDefines) {
  std::set<std::string> defines;
  // Walks every index and back, so a part that shared a bit with another would show as a wrong
  // index.
  for (int i = 0; i < MeshShading::kCount; ++i) {
    const MeshShading s = MeshShading::OfIndex(i);
    EXPECT_EQ(s.Index(), i);
    EXPECT_EQ(MeshShading::OfIndex(s.Index()), s);
    if (s.relief && !s.detail) continue;  // relief needs a texture: the same program as without it
    // Inserting into a set reports false for a string it already holds, so two indices with equal
    // defines fail here.
    EXPECT_TRUE(defines.insert(s.Defines()).second) << s.Name();
  }
  EXPECT_EQ(MeshShading::OfIndex(2).Defines(), "") << "relief without a texture is left out";
}

TEST(MeshShading, TheHighlightSharpensAndStrengthensWithShine) {
  // Starting from 0 with a strict comparison also demands that roughness 0.7 already gives some
  // gloss.
  float lastGloss = 0, lastShininess = 0;
  for (float roughness : {0.7f, 0.5f, 0.3f, 0.1f, 0.0f}) {
    EXPECT_GT(MeshShading::Gloss(roughness), lastGloss) << roughness;
    EXPECT_GT(MeshShading::Shininess(roughness), lastShininess) << roughness;
    lastGloss = MeshShading::Gloss(roughness);
    lastShininess = MeshShading::Shininess(roughness);
  }
  // Roughness is held to 0..1: 2 gives the same as 1, and -1 the same as 0.
  EXPECT_EQ(MeshShading::Gloss(1.0f), 0);
  EXPECT_EQ(MeshShading::Gloss(2.0f), 0) << "out of range counts as the roughest";
  EXPECT_EQ(MeshShading::Gloss(-1.0f), MeshShading::Gloss(0.0f));
}

}  // namespace
}  // namespace lf::platform
