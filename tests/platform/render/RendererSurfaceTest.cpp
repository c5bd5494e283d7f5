// How surfaces are shaded: detail textures in world units, lamps, lightmaps.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/MeshShading.h"

namespace lf::platform {
namespace {

const Color kClear{0, 0, 0, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Flat, even light: a surface shows its colour times `ambient`, so the
// texture and lightmap are all that vary.
LightSetup EvenLight(float ambient = 1) {
  LightSetup light;
  light.intensity = 0;
  light.ambient = Color(ambient, ambient, ambient, 1);
  light.groundAmbient = light.ambient;
  return light;
}

// A plane of `size` x `size` units facing the camera 3 units ahead.
Mat4 PlaneAhead(float size) {
  return glm::scale(glm::rotate(glm::translate(Mat4(1), Vec3(0, 0, -3)), glm::radians(90.0f), kRight),
                    Vec3(size, 1, size));
}

// A 2x2 checker of dark and light grey around mid grey.
PixelImage Checker() {
  PixelImage image(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const float v = (x + y) % 2 ? 0.75f : 0.25f;
      image.Set(x, y, Color(v, v, v, 1));
    }
  return image;
}

PixelImage Flat(const Color& c) {
  PixelImage image(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) image.Set(x, y, c);
  return image;
}

using RendererSurface = RenderTest;

// A wall twice as wide shows twice the tiles, each as wide as before: the
// texture is laid in world units, not stretched over the mesh.
TEST_F(RendererSurface, TexturesTileInWorldUnitsWhateverTheSurfaceSize) {
  Surface surface;
  surface.detail = r().CreateTexture(Checker(), true, TextureUse::Detail);
  surface.tileSize = 0.5f;
  int changes[2] = {};
  for (int k = 0; k < 2; ++k) {
    const float size = k == 0 ? 1.0f : 2.0f;
    const PixelImage image = Frame({}, EvenLight(), kClear, [&] {
      r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(size), kGrey, {}, surface);
    });
    bool light = false, inside = false;
    for (int x = 0; x < kWidth; ++x) {
      const Color c = image.At(x, kHeight / 2);
      if (c.x < 0.02f) {  // the clear colour: off the plane
        inside = false;
        continue;
      }
      const bool now = c.x > 0.5f;
      if (inside && now != light) ++changes[k];
      light = now;
      inside = true;
    }
  }
  EXPECT_GE(changes[0], 2);
  EXPECT_GE(changes[1], changes[0] * 2 - 1) << "the bigger plane shows more tiles";
  EXPECT_LE(changes[1], changes[0] * 2 + 3);
}

// The detail is centred on mid grey: on average a textured surface keeps
// the colour its designer gave it.
TEST_F(RendererSurface, ATextureKeepsTheSurfacesColourOnAverage) {
  Surface surface;
  surface.detail = r().CreateTexture(Checker(), true, TextureUse::Detail);
  surface.tileSize = 0.25f;
  auto mean = [&](const Surface& s) {
    const PixelImage image = Frame({}, EvenLight(0.8f), kClear, [&] {
      r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(1.5f), kGrey, {}, s);
    });
    double sum = 0;
    int n = 0;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y)
      for (int x = kWidth / 2 - 10; x < kWidth / 2 + 10; ++x, ++n) sum += image.At(x, y).x;
    return sum / n;
  };
  const double plain = mean({}), textured = mean(surface);
  EXPECT_NEAR(plain, 0.4, 0.02);
  EXPECT_NEAR(textured, plain, 0.05);
}

TEST_F(RendererSurface, ALampLightsWhatItReachesAndNothingElse) {
  auto centre = [&](const std::vector<LampSetup>& lamps) {
    const PixelImage image = Frame({}, EvenLight(0.1f), kClear, [&] {
      for (const LampSetup& l : lamps) r().AddLamp(l);
      r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(2), kGrey);
    });
    return image.At(kWidth / 2, kHeight / 2).x;
  };
  LampSetup near;
  near.position = {0, 0, -2};
  near.range = 4;
  near.intensity = 3;
  LampSetup short_ = near;
  short_.position = {0, 0, -0.5f};
  short_.range = 0.5f;  // its reach ends two units short of the plane
  LampSetup behind = near;
  behind.position = {0, 0, -4};  // on the plane's back side
  const float dark = centre({});
  EXPECT_NEAR(dark, 0.05f, 0.01f);
  EXPECT_GT(centre({near}), dark + 0.15f);
  EXPECT_EQ(r().lastFrameStats().lamps, 1);
  EXPECT_EQ(r().lastFrameStats().lampsUsed, 1);
  EXPECT_NEAR(centre({short_}), dark, 1.5f / 255);
  // Light from behind does not come through (the back face shows its own side).
  EXPECT_NEAR(centre({behind}), dark, 1.5f / 255);

  // Of more lamps than the shader takes, the nearest to the camera light
  // the frame: the near one among many far ones still does.
  std::vector<LampSetup> many(Renderer::kMaxLamps + 6, near);
  for (size_t i = 0; i < many.size(); ++i) many[i].position = {40.0f + float(i), 0, -3};
  many.push_back(near);
  EXPECT_NEAR(centre(many), centre({near}), 1.5f / 255);
  EXPECT_EQ(r().lastFrameStats().lamps, int(many.size()));
  EXPECT_EQ(r().lastFrameStats().lampsUsed, Renderer::kMaxLamps);
}

// Instances of one mesh share a draw, and the draw takes only the lamps that
// reach some instance of it; each instance still looks as if drawn alone
// with the lamps around it. A row of three planes (one batch) and a box over
// the middle one (a batch of its own, by the same program), each lamp short
// enough to reach only the one in front of it.
TEST_F(RendererSurface, EachMeshIsLitByTheLampsThatReachItWhateverItsBatch) {
  auto plane = [](float x) {
    return glm::scale(glm::rotate(glm::translate(Mat4(1), Vec3(x, 0, -6)), glm::radians(90.0f), kRight), Vec3(1.2f));
  };
  const Mat4 box = glm::scale(glm::translate(Mat4(1), Vec3(0, 3, -6)), Vec3(0.8f));
  auto lampBefore = [](float x, float y) { return LampSetup{{x, y, -5}, Colors::White, 4, 2.2f}; };
  // Lamps far out of reach of everything, to fill the frame's list.
  std::vector<LampSetup> far;
  for (int i = 0; i < 12; ++i) far.push_back({{40.0f + float(i), 0, -6}, Colors::White, 2, 1.5f});
  struct Seen {
    float left, middle, right, box;
  };
  auto shot = [&](const std::vector<LampSetup>& lamps, bool planes, bool withBox) {
    const PixelImage image = Frame({}, EvenLight(0.1f), kClear, [&] {
      for (const LampSetup& l : lamps) r().AddLamp(l);
      if (planes)
        for (float x : {-3.0f, 0.0f, 3.0f}) r().DrawMesh(r().Mesh(MeshKind::Plane), plane(x), kGrey);
      if (withBox) r().DrawMesh(r().Mesh(MeshKind::Box), box, kGrey);
    });
    const int row = kHeight / 2, across = int(std::lround(3 / (6 * std::tan(glm::radians(30.0f))) * kHeight / 2));
    const int boxRow = row - int(std::lround(3 / (6 * std::tan(glm::radians(30.0f))) * kHeight / 2));
    return Seen{image.At(kWidth / 2 - across, row).x, image.At(kWidth / 2, row).x,
                image.At(kWidth / 2 + across, row).x, image.At(kWidth / 2, boxRow).x};
  };
  struct Case {
    const char* name;
    std::vector<LampSetup> lamps;
  };
  auto with = [&](std::vector<LampSetup> lamps, bool farFirst) {
    std::vector<LampSetup> all = farFirst ? far : std::vector<LampSetup>{};
    all.insert(all.end(), lamps.begin(), lamps.end());
    return all;
  };
  const Case cases[] = {
      {"the outer planes", with({lampBefore(-3, 0), lampBefore(3, 0)}, false)},
      {"the last plane alone", with({lampBefore(3, 0)}, false)},
      {"the last plane, after many far lamps", with({lampBefore(3, 0)}, true)},
      {"the box and the first plane", with({lampBefore(0, 3), lampBefore(-3, 0)}, true)},
      {"the middle plane and the box", with({lampBefore(0, 0), lampBefore(0, 3)}, false)},
  };
  const Seen dark = shot({}, true, true);
  for (const Case& c : cases) {
    const Seen together = shot(c.lamps, true, true);
    const Seen planesAlone = shot(c.lamps, true, false), boxAlone = shot(c.lamps, false, true);
    EXPECT_NEAR(together.left, planesAlone.left, 1.5f / 255) << c.name;
    EXPECT_NEAR(together.middle, planesAlone.middle, 1.5f / 255) << c.name;
    EXPECT_NEAR(together.right, planesAlone.right, 1.5f / 255) << c.name;
    EXPECT_NEAR(together.box, boxAlone.box, 1.5f / 255) << c.name;
    // Each lamp lights what stands before it and nothing beside.
    auto lit = [&](float x, float y) {
      for (const LampSetup& l : c.lamps)
        if (l.position.x == x && l.position.y == y) return true;
      return false;
    };
    const std::pair<float, float> seen[] = {{together.left, dark.left},
                                            {together.middle, dark.middle},
                                            {together.right, dark.right},
                                            {together.box, dark.box}};
    const std::pair<float, float> at[] = {{-3, 0}, {0, 0}, {3, 0}, {0, 3}};
    for (int k = 0; k < 4; ++k) {
      if (lit(at[k].first, at[k].second)) EXPECT_GT(seen[k].first, seen[k].second + 0.1f) << c.name << ", mesh " << k;
      else EXPECT_NEAR(seen[k].first, seen[k].second, 1.5f / 255) << c.name << ", mesh " << k;
    }
  }
}

// rgb is baked lamp light at half scale, alpha the openness to the ambient;
// a lightmapped surface takes no live lamps (they are in its bake).
TEST_F(RendererSurface, ALightmapScalesTheAmbientAndAddsItsLight) {
  auto centre = [&](const PixelImage& lightmap, bool lamp) {
    Surface surface;
    surface.lightmap = r().CreateTexture(lightmap, true, TextureUse::Lightmap);
    const PixelImage image = Frame({}, EvenLight(0.6f), kClear, [&] {
      if (lamp) r().AddLamp({{0, 0, -2}, Colors::White, 2, 4});
      r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(2), kGrey, {}, surface);
    });
    return image.At(kWidth / 2, kHeight / 2).x;
  };
  const float open = centre(Flat(Color(0, 0, 0, 1)), false);
  EXPECT_NEAR(open, 0.3f, 0.02f);
  EXPECT_NEAR(centre(Flat(Color(0, 0, 0, 0.25f)), false), 0.075f, 0.02f);
  EXPECT_NEAR(centre(Flat(Color(0.25f, 0.25f, 0.25f, 1)), false), 0.3f + 0.25f, 0.02f);
  EXPECT_NEAR(centre(Flat(Color(0, 0, 0, 1)), true), open, 1.5f / 255);
}

// The relief tilts the normal away from where the height rises: of a
// texture rising along u over its first half and falling over its second,
// the rising half faces a light from -u and turns from a light from +u. The
// plane ahead spans one repeat from u = -0.5 (the falling half on the left
// of the view) to 0.5.
TEST_F(RendererSurface, ReliefTurnsTheRisingSlopesTowardsTheLight) {
  PixelImage ridge(8, 1);
  const int heights[8] = {0, 64, 128, 192, 255, 192, 128, 64};
  for (int x = 0; x < 8; ++x) {
    uint8_t* p = ridge.data() + x * 4;
    p[0] = p[1] = p[2] = 128;
    p[3] = uint8_t(heights[x]);
  }
  const TextureId texture = r().CreateTexture(ridge, true, TextureUse::Detail);
  struct Case {
    const char* name;
    float relief;
    float lightFromX;  // the side the light comes from
    int brighter;      // -1 the left (falling) half, 1 the right (rising) half, 0 neither
  };
  const Case cases[] = {
      {"light from -x", 4, -1, 1},
      {"light from +x", 4, 1, -1},
      {"no relief", 0, -1, 0},
  };
  for (const Case& c : cases) {
    LightSetup light = EvenLight(0.2f);
    light.intensity = 0.8f;
    light.direction = {-c.lightFromX, 0, -1};
    Surface surface;
    surface.detail = texture;
    surface.tileSize = 2;
    surface.relief = c.relief;
    surface.roughness = 1;
    const PixelImage image = Frame({}, light, kClear, [&] {
      r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(2), kGrey, {}, surface);
    });
    // The plane spans about kHeight pixels across the middle of the view.
    const float left = image.At(kWidth / 2 - kHeight / 4, kHeight / 2).x;
    const float right = image.At(kWidth / 2 + kHeight / 4, kHeight / 2).x;
    if (c.brighter == 0) {
      EXPECT_NEAR(left, right, 1.5f / 255) << c.name;
    } else {
      EXPECT_GT((right - left) * float(c.brighter), 0.03f) << c.name << ": left " << left << ", right " << right;
    }
  }
}

// A polished surface lit as it is drawn glints where it mirrors the lamp
// that reaches it into the eye: a floor a unit below the eye, a lamp half a
// unit over it 6 ahead, mirrored 4 ahead (14 degrees below the middle of the
// view). Rough surfaces, lamps out of reach and baked surfaces (their lamps
// are in the bake) show no glint.
TEST_F(RendererSurface, PolishedSurfacesGlintInTheLampThatReachesThem) {
  const TextureId bake = r().CreateTexture(Flat(Color(0, 0, 0, 1)), true, TextureUse::Lightmap);
  struct Case {
    const char* name;
    float roughness;
    float range;
    TextureId lightmap;
    bool glints;
  };
  const Case cases[] = {
      {"polished", 0.1f, 5, kNoTexture, true},
      {"rough", 1.0f, 5, kNoTexture, false},
      {"polished, the lamp out of reach", 0.1f, 1.5f, kNoTexture, false},
      {"polished and baked", 0.1f, 5, bake, false},
  };
  const Mat4 floor = glm::scale(glm::translate(Mat4(1), Vec3(0, -1, -4)), Vec3(8, 1, 8));
  const int row = kHeight / 2 + int(std::lround(0.25f / std::tan(glm::radians(30.0f)) * kHeight / 2));
  for (const Case& c : cases) {
    auto centre = [&](float roughness) {
      Surface surface;
      surface.roughness = roughness;
      surface.lightmap = c.lightmap;
      const PixelImage image = Frame({}, EvenLight(0.2f), kClear, [&] {
        r().AddLamp({{0, -0.5f, -6}, Colors::White, 2, c.range});
        r().DrawMesh(r().Mesh(MeshKind::Plane), floor, kGrey, {}, surface);
      });
      return image.At(kWidth / 2, row).x;
    };
    const float matte = centre(1.0f), shown = centre(c.roughness);
    if (c.glints) EXPECT_GT(shown, matte + 0.2f) << c.name;
    else EXPECT_NEAR(shown, matte, 1.5f / 255) << c.name;
  }
}

// The main light's highlight on a polished floor follows the Blinn term,
// the cosine between the normal and the half way from the light to the eye
// to the power of the shininess: full strength where the floor mirrors the
// light into the eye (4 ahead), fading towards the feet. Each row of the view
// is checked against the term worked out here for the floor point it sees.
TEST_F(RendererSurface, TheMainLightsHighlightFollowsTheMirrorDirection) {
  LightSetup light = EvenLight(0.2f);
  light.intensity = 0.7f;
  light.direction = glm::normalize(Vec3(0, -1, 4));
  const Mat4 floor = glm::scale(glm::translate(Mat4(1), Vec3(0, -1, -4)), Vec3(8, 1, 8));
  auto column = [&](float roughness) {
    Surface surface;
    surface.roughness = roughness;
    return Frame({}, light, kClear, [&] { r().DrawMesh(r().Mesh(MeshKind::Plane), floor, kGrey, {}, surface); });
  };
  const PixelImage matte = column(1);
  struct Case {
    const char* name;
    float roughness;
  };
  const Case cases[] = {{"polished", 0.1f}, {"glossy", 0.3f}, {"satin", 0.55f}};
  const float tanHalf = std::tan(glm::radians(30.0f));
  for (const Case& c : cases) {
    const PixelImage shiny = column(c.roughness);
    float peak = 0;
    for (int row = 60; row < kHeight; row += 3) {
      // Where the ray through the middle of this row meets the floor.
      const float down = (2.0f * (float(row) + 0.5f) / float(kHeight) - 1) * tanHalf;
      const Vec3 seen(0, -1, -1 / down);
      const Vec3 half = glm::normalize(glm::normalize(-seen) - light.direction);
      const float expected = light.intensity * MeshShading::Gloss(c.roughness) *
                             std::pow(std::max(half.y, 0.0f), MeshShading::Shininess(c.roughness));
      const float shown = shiny.At(kWidth / 2, row).x - matte.At(kWidth / 2, row).x;
      EXPECT_NEAR(shown, expected, 0.02f) << c.name << ", row " << row << " (" << -seen.z << " ahead)";
      peak = std::max(peak, expected);
    }
    EXPECT_GT(peak, 0.9f * light.intensity * MeshShading::Gloss(c.roughness)) << c.name << ": the rows reach the peak";
  }
}

// Each batch is drawn by a program with only the shading parts it needs;
// surfaces that differ only in parts that change nothing here (a flat mid
// grey texture, a relief of an even height, a bake that adds no light and
// hides nothing) look the same, lit per vertex or per pixel, highlighted or
// not, under a tilted main light and with a lamp unless baked.
TEST_F(RendererSurface, ShadingPartsThatChangeNothingLookTheSame) {
  LightSetup light = EvenLight(0.3f);
  light.intensity = 0.7f;
  light.direction = {0.3f, -0.5f, -1};
  const TextureId grey = r().CreateTexture(Flat(Color(0.5f, 0.5f, 0.5f, 0.6f)), true, TextureUse::Detail);
  const TextureId bake = r().CreateTexture(Flat(Color(0, 0, 0, 1)), true, TextureUse::Lightmap);
  struct Case {
    const char* name;
    TextureId detail;
    float relief;
    TextureId lightmap;
  };
  const Case cases[] = {
      {"flat colour", kNoTexture, 0, kNoTexture},
      {"an even texture", grey, 0, kNoTexture},
      {"an even texture with relief", grey, 1, kNoTexture},
      {"an even bake", kNoTexture, 0, bake},
      {"an even texture with relief and bake", grey, 1, bake},
  };
  for (bool lamp : {false, true})
    for (float highlight : {0.0f, 0.6f}) {
      Color reference{};
      for (const Case& c : cases) {
        if (lamp && c.lightmap != kNoTexture) continue;  // a bake holds its lamps' light
        Surface surface;
        surface.detail = c.detail;
        surface.relief = c.relief;
        surface.lightmap = c.lightmap;
        surface.roughness = 1;
        Glow glow;
        glow.highlight = highlight;
        const PixelImage image = Frame({}, light, kClear, [&] {
          if (lamp) r().AddLamp({{0.5f, 0.3f, -2}, Colors::White, 1.5f, 4});
          r().DrawMesh(r().Mesh(MeshKind::Plane), PlaneAhead(2), kGrey, glow, surface);
        });
        const Color c0 = image.At(kWidth / 2, kHeight / 2);
        if (&c == &cases[0]) {
          reference = c0;
          EXPECT_GT(reference.x, 0.1f) << "lit at all";
          continue;
        }
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(c0[k], reference[k], 2.5f / 255) << c.name << ", lamp " << lamp << ", highlight " << highlight;
      }
    }
}

}  // namespace
}  // namespace lf::platform
