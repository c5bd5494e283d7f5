// The 3D part of a frame: meshes, light, camera, glow, fog, lines.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cctype>
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

#include "RenderTestSupport.h"

namespace lf::platform {
namespace {

// All three channels differ, so swapped channels would show up in a comparison.
const Color kClear{0.1f, 0.2f, 0.4f, 1};

// The box sits 3 units in front of a camera at the origin, turned so that
// three faces show; the light comes from over the camera's shoulder.
Mat4 BoxAhead(Vec3 at = {0, 0, -3}, float scale = 1) {
  // The matrices apply from right to left: a point is scaled, tilted about kRight, turned about
  // kUp and moved last. `scale` therefore changes the box's size but not its distance.
  return glm::scale(glm::rotate(glm::rotate(glm::translate(Mat4(1), at), 0.6f, kUp), 0.4f, kRight), Vec3(scale));
}

// `direction` is the way the light travels, here mostly along -z, away from the default camera.
// Both ambient colours are equal, so a face's unlit part does not depend on whether it points up
// or down.
LightSetup WhiteLight() {
  LightSetup light;
  light.direction = {-0.3f, -0.5f, -1};
  light.colour = Colors::White;
  light.ambient = Color(0.2f, 0.2f, 0.2f, 1);
  light.groundAmbient = Color(0.2f, 0.2f, 0.2f, 1);
  return light;
}

// Runs from 0 for black to 3 for white; kClear gives 0.7.
float Brightness(const Color& c) { return c.x + c.y + c.z; }

testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 1.5f / 255) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance)
      return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ") want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
  return testing::AssertionSuccess();
}

using RendererScene = RenderTest;

TEST_F(RendererScene, RedBoxIsRedInTheMiddleWithTheClearColourAtTheCorners) {
  const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead(), Colors::Red);
  });
  ASSERT_EQ(image.width(), kWidth);
  ASSERT_EQ(image.height(), kHeight);
  const Color middle = image.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle.x, 0.5f);
  // The limit is below kClear's green of 0.2, so an empty middle cannot pass.
  EXPECT_LT(middle.y, 0.15f);
  EXPECT_LT(middle.z, 0.15f);
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_TRUE(Near(image.At(x, y), kClear)) << x << "," << y;
  EXPECT_EQ(r().lastFrameStats().meshDraws, 1);
}

// Picture rows come back top first and the camera's up is the picture's up.
TEST_F(RendererScene, UpIsUpAndRightIsRight) {
  const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Sphere), glm::translate(Mat4(1), Vec3(-1.2f, 0.6f, -3)) * glm::scale(Mat4(1), Vec3(0.6f)), Colors::Green);
    r().DrawMesh(r().Mesh(MeshKind::Sphere), glm::translate(Mat4(1), Vec3(1.2f, -0.6f, -3)) * glm::scale(Mat4(1), Vec3(0.6f)), Colors::Red);
  });
  // Where a point in front of the default camera lands, in pixels.
  auto project = [](Vec3 p) {
    // Dividing by the depth gives the slope of the ray to the point; the half-angle's tangent
    // scales it to the picture, with the width widened by the aspect. With a view 60 degrees high,
    // (-1.2, 0.6, -3) lands at column 48, row 29. The y term is subtracted because rows count
    // downwards.
    const float t = std::tan(glm::radians(CameraView{}.fieldOfView) / 2), aspect = float(kWidth) / kHeight;
    return std::pair{int(kWidth / 2 * (1 + p.x / -p.z / (t * aspect))), int(kHeight / 2 * (1 - p.y / -p.z / t))};
  };
  auto [gx, gy] = project({-1.2f, 0.6f, -3});
  auto [rx, ry] = project({1.2f, -0.6f, -3});
  EXPECT_LT(gx, kWidth / 2);
  EXPECT_LT(gy, kHeight / 2);
  // The two spheres lie opposite each other through the centre. A picture flipped both ways would
  // swap their colours and fail here, while a flip along one axis puts them on the places checked
  // next.
  EXPECT_GT(image.At(gx, gy).y, 0.4f);
  EXPECT_GT(image.At(rx, ry).x, 0.4f);
  // Mirrored places stay empty.
  EXPECT_TRUE(Near(image.At(gx, ry), kClear));
  EXPECT_TRUE(Near(image.At(rx, gy), kClear));
}

struct CameraCase {
  const char* name;
  CameraView camera;
  Vec3 boxAt;
  // GoogleTest finds this through the argument's type and prints the name in failures instead of
  // the raw bytes of the struct.
  friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

// RenderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CameraPose : public RenderTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraPose, SeesTheBoxItLooksAt) {
  const CameraCase c = GetParam();
  const PixelImage image = Frame(c.camera, WhiteLight(), kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::translate(Mat4(1), c.boxAt), Colors::White);
  });
  // The wide tolerance asks for a clear difference from the background. The corner probe after it
  // shows that the box does not simply fill the view.
  EXPECT_FALSE(Near(image.At(kWidth / 2, kHeight / 2), kClear, 0.05f)) << c.name;
  EXPECT_TRUE(Near(image.At(2, 2), kClear)) << c.name;
}

CameraView Pose(Vec3 position, Vec3 eulerDegrees) {
  CameraView v;
  v.position = position;
  v.rotation = QuatFromEuler(eulerDegrees);
  return v;
}

// The box is 4 units ahead of the camera in each case, which pins down the signs of the angles:
// yaw 90 looks along +x, pitch 90 looks down, and yaw 180 looks along +z, from z 10 to the box at
// z 14.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraPose,
    testing::Values(CameraCase{"forward", Pose({0, 0, 0}, {0, 0, 0}), {0, 0, -4}},
                    CameraCase{"turned right", Pose({0, 0, 0}, {0, 90, 0}), {4, 0, 0}},
                    CameraCase{"turned left", Pose({0, 0, 0}, {0, -90, 0}), {-4, 0, 0}},
                    CameraCase{"looking down", Pose({0, 5, 0}, {90, 0, 0}), {0, 1, 0}},
                    CameraCase{"moved and turned", Pose({10, 2, 10}, {0, 180, 0}), {10, 2, 14}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may hold only letters, digits and underscores, so "turned right" becomes
      // "turned_right". The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(RendererScene, NarrowerFieldOfViewMagnifies) {
  auto coverage = [&](float fov) {
    CameraView cam;
    cam.fieldOfView = fov;
    const PixelImage image = Frame(cam, WhiteLight(), kClear, [&] {
      r().DrawMesh(r().Mesh(MeshKind::Box), glm::translate(Mat4(1), Vec3(0, 0, -6)), Colors::White);
    });
    int covered = 0;
    // Adds one for each pixel of the middle row that differs clearly from the background.
    for (int x = 0; x < kWidth; ++x) covered += !Near(image.At(x, kHeight / 2), kClear, 0.05f);
    return covered;
  };
  const int wide = coverage(70), narrow = coverage(30);
  EXPECT_GT(wide, 0);
  // Size on screen goes with one over the tangent of half the angle: tan 35 / tan 15 is about 2.6,
  // so a factor of 2 leaves room for whole-pixel counts.
  EXPECT_GT(narrow, 2 * wide);
}

TEST_F(RendererScene, FarPlaneCutsOffDistantMeshes) {
  CameraView cam;
  // The box is centred 8 ahead, 3 units past this far plane, and would otherwise cover the middle
  // pixel.
  cam.farPlane = 5;
  const PixelImage image = Frame(cam, WhiteLight(), kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::translate(Mat4(1), Vec3(0, 0, -8)), Colors::White);
  });
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), kClear));
}

TEST_F(RendererScene, TheLightsColourTintsWhiteSurfaces) {
  LightSetup blue = WhiteLight();
  blue.colour = Color(0.1f, 0.2f, 1, 1);
  // Without ambient light the surface's colour comes from the directional light alone. That light
  // has ten times as much blue as red, so asking for three times is a loose bound.
  blue.ambient = blue.groundAmbient = Color(0, 0, 0, 1);
  const PixelImage image = Frame({}, blue, Color(0, 0, 0, 1), [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead(), Colors::White);
  });
  const Color c = image.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(c.z, 0.3f);
  EXPECT_GT(c.z, 3 * c.x);
}

TEST_F(RendererScene, LitSidesAreBrighterThanSidesInShadowAndAmbientFillsShadow) {
  // A light from the right: the box's right face is lit, its left face is not.
  LightSetup light;
  light.direction = {-1, 0, 0};
  light.ambient = light.groundAmbient = Color(0, 0, 0, 1);
  auto sides = [&](const LightSetup& l) {
    const PixelImage image = Frame({}, l, Color(0, 0, 0, 1), [&] {
      // A turn of 0.78 radians, about 45 degrees, points an edge at the camera, so one face shows
      // on each side of the middle column. The probes 8 pixels to the left and right each hit one
      // of them.
      r().DrawMesh(r().Mesh(MeshKind::Box), glm::rotate(glm::translate(Mat4(1), Vec3(0, 0, -3)), 0.78f, kUp),
                   Colors::White);
    });
    return std::pair{image.At(kWidth / 2 + 8, kHeight / 2), image.At(kWidth / 2 - 8, kHeight / 2)};
  };
  auto [right, left] = sides(light);
  EXPECT_GT(Brightness(right), 1.0f);
  EXPECT_LT(Brightness(left), 0.02f);
  light.ambient = light.groundAmbient = Color(0.3f, 0.3f, 0.3f, 1);
  auto [litSide, shadowSide] = sides(light);
  // The left face points away from the light, so ambient is what it has left: 0.3 per channel on a
  // white surface, less a little for rounding.
  EXPECT_GE(shadowSide.x, 0.3f - 0.01f);  // at least the ambient
  EXPECT_LT(Brightness(shadowSide), Brightness(litSide) - 0.5f);
}

TEST_F(RendererScene, HemisphereAmbientLightsTopsAndBottomsDifferently) {
  LightSetup light;
  // With no directional light, a face shows the ambient term alone.
  light.intensity = 0;
  light.ambient = Color(0.8f, 0.8f, 0.8f, 1);
  light.groundAmbient = Color(0.1f, 0.1f, 0.1f, 1);
  CameraView cam;
  cam.rotation = QuatFromEuler({0, 0, 0});
  const PixelImage image = Frame(cam, light, Color(0, 0, 0, 1), [&] {
    // A flat slab above eye level shows its bottom; one below shows its top.
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::scale(glm::translate(Mat4(1), Vec3(0, 1, -3)), Vec3(3, 0.2f, 3)), Colors::White);
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::scale(glm::translate(Mat4(1), Vec3(0, -1, -3)), Vec3(3, 0.2f, 3)), Colors::White);
  });
  const Color underside = image.At(kWidth / 2, 8), top = image.At(kWidth / 2, kHeight - 8);
  // A face pointing straight up takes `ambient` in full and one pointing straight down takes
  // `groundAmbient` in full, with no mixing of the two.
  EXPECT_NEAR(top.x, 0.8f, 0.03f);
  EXPECT_NEAR(underside.x, 0.1f, 0.03f);
}

TEST_F(RendererScene, HighlightAndEmissiveLightUpAMesh) {
  auto middle = [&](const Glow& glow) {
    return Frame({}, WhiteLight(), kClear, [&] {
      // The dark grey leaves room for the glow: a channel lifted by 0.5 must stay below 1, or
      // clipping would hide part of the difference measured below.
      r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead(), Color(0.3f, 0.3f, 0.3f, 1), glow);
    }).At(kWidth / 2, kHeight / 2);
  };
  const Color plain = middle({});
  Glow highlighted;
  highlighted.highlight = 1;
  highlighted.highlightColour = {1, 0.8f, 0.2f};
  const Color lit = middle(highlighted);
  EXPECT_GT(Brightness(lit), Brightness(plain) + 0.3f);
  EXPECT_GT(lit.x - lit.z, plain.x - plain.z + 0.15f);  // it takes on the highlight's hue
  Glow emissive;
  emissive.emissive = {0, 0.5f, 0};
  const Color glowing = middle(emissive);
  // Emissive light is added on top of the shaded colour channel by channel, so green rises by the
  // full 0.5 and red stays as it was.
  EXPECT_NEAR(glowing.y - plain.y, 0.5f, 0.03f);
  EXPECT_NEAR(glowing.x, plain.x, 0.01f);
}

TEST_F(RendererScene, NearerMeshesHideFartherOnes) {
  // Both orders are needed: if later draws simply painted over earlier ones, the far box would
  // hide the near one when drawn last.
  for (bool nearFirst : {true, false}) {
    const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
      auto nearBox = [&] { r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead({0, 0, -3}, 0.5f), Colors::Red); };
      // Twice as far but six times as large, this box also covers the middle pixel, so the two
      // compete for it.
      auto farBox = [&] { r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead({0, 0, -6}, 3), Colors::Green); };
      if (nearFirst) nearBox(), farBox();
      else farBox(), nearBox();
    });
    const Color c = image.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.x, c.y + 0.3f) << (nearFirst ? "near drawn first" : "far drawn first");
  }
}

TEST_F(RendererScene, TranslucentMeshesBlendOverWhatIsBehind) {
  LightSetup flat;
  // White ambient light and no directional light make each surface show its own colour, which
  // keeps the blend easy to work out.
  flat.intensity = 0;
  flat.ambient = flat.groundAmbient = Colors::White;
  const PixelImage image = Frame({}, flat, Color(0, 0, 0, 1), [&] {
    // The translucent box is submitted before the backdrop on purpose: the renderer has to draw it
    // after opaque meshes, or there would be no green to blend with.
    r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead({0, 0, -3}, 0.8f), Color(1, 0, 0, 0.5f));
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::scale(glm::translate(Mat4(1), Vec3(0, 0, -8)), Vec3(20, 20, 1)), Colors::Green);
  });
  const Color c = image.At(kWidth / 2, kHeight / 2);
  // One layer of half-transparent red over green gives 0.5 of each. If the box's back faces
  // blended as well, red would rise to 0.75.
  EXPECT_NEAR(c.x, 0.5f, 0.03f);
  EXPECT_NEAR(c.y, 0.5f, 0.03f);
  EXPECT_NEAR(c.w, 1.0f, 0.01f);
}

TEST_F(RendererScene, FogFadesDistantMeshesIntoTheClearColour) {
  LightSetup foggy = WhiteLight();
  foggy.fogStart = 2;
  foggy.fogEnd = 10;
  auto at = [&](float distance) {
    return Frame({}, foggy, kClear, [&] {
      // Scaling with the distance keeps the box the same size on screen, so the fog is what
      // changes between calls.
      r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead({0, 0, -distance}, distance / 3), Colors::White);
    }).At(kWidth / 2, kHeight / 2);
  };
  EXPECT_GT(Brightness(at(2.5f)), 1.5f);
  EXPECT_TRUE(Near(at(14), kClear, 2.0f / 255));
  // At 6.5 the fog is (6.5 - 2) / (10 - 2), or about 0.56, at the box's centre: dimmer than the
  // near box but still distinct from the clear colour.
  const Color half = at(6.5f);
  EXPECT_LT(Brightness(half), Brightness(at(2.5f)));
  EXPECT_FALSE(Near(half, kClear, 0.05f));
}

// Meshes wholly nearer than the fog's start are drawn without it and look
// exactly as in a clear frame; one that reaches into the fog fades where it
// does, however near its middle.
TEST_F(RendererScene, FogReachesWhatReachesIntoItAndNothingNearer) {
  LightSetup foggy = WhiteLight();
  foggy.fogStart = 5;
  foggy.fogEnd = 12;
  const auto near = [&](const LightSetup& light) {
    return Frame({}, light, kClear, [&] { r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead(), Colors::White); });
  };
  const PixelImage clear = near(WhiteLight()), fogged = near(foggy);
  // The tolerance is less than one 8-bit step, so the sampled pixels must match exactly. Every
  // seventh row and column is enough to cross the box and its surroundings.
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) ASSERT_TRUE(Near(fogged.At(x, y), clear.At(x, y), 0.5f / 255)) << x << "," << y;
  // A floor 40 long a unit below the eye, its middle 3 ahead: its far end
  // lies in the fog.
  const Mat4 floor = glm::scale(glm::translate(Mat4(1), Vec3(0, -1, -3)), Vec3(4, 1, 40));
  const PixelImage ground = Frame({}, foggy, kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Plane), floor, Colors::White);
  });
  // 20 ahead the floor shows 1/20 below the middle of the view (60 degrees high).
  const int farRow = kHeight / 2 + int(std::ceil(0.05f / std::tan(glm::radians(30.0f)) * kHeight / 2));
  // farRow works out as 45 + 4 = 49. The centre of that row meets the floor about 17 ahead, beyond
  // fogEnd at 12, so only the clear colour should be left.
  EXPECT_TRUE(Near(ground.At(kWidth / 2, farRow), kClear, 3.0f / 255)) << "row " << farRow;
  // Row 88 meets the floor less than 2 ahead, well before the fog starts at 5, although it belongs
  // to the same mesh.
  EXPECT_FALSE(Near(ground.At(kWidth / 2, kHeight - 2), kClear, 0.1f)) << "the near end is lit";
}

// The fog deepens evenly with the depth along the view, from its start to
// its end, at every pixel of a floor whose two triangles run 40 deep: each
// row fades by its own depth, the same in the middle column as off to the
// side.
TEST_F(RendererScene, TheFogDeepensEvenlyWithTheDepthAlongTheView) {
  LightSetup foggy = WhiteLight();
  foggy.fogStart = 5;
  foggy.fogEnd = 12;
  // The floor starts under the camera and ends 40 ahead, one unit below the eye.
  const Mat4 floor = glm::scale(glm::translate(Mat4(1), Vec3(0, -1, -20)), Vec3(60, 1, 40));
  const auto ground = [&](const LightSetup& light) {
    return Frame({}, light, kClear, [&] { r().DrawMesh(r().Mesh(MeshKind::Plane), floor, Colors::White); });
  };
  const PixelImage clear = ground(WhiteLight()), fogged = ground(foggy);
  const float tanHalf = std::tan(glm::radians(30.0f));
  int inside = 0;
  // Starts two rows below the middle because depth grows without limit towards the horizon: row 47
  // meets the floor about 31 deep, but row 46 would look 52 deep, past its far end.
  for (int row = kHeight / 2 + 2; row < kHeight; ++row) {
    // Takes the row's centre to -1..1, downwards positive, then to the slope of the view ray. With
    // the eye one unit above the floor, depth is one over that slope: row 55 has slope 0.135,
    // depth 7.4 and an expected fog of about 0.35.
    const float down = (2.0f * (float(row) + 0.5f) / float(kHeight) - 1) * tanHalf;
    const float depth = 1 / down;
    const float expected = std::clamp((depth - foggy.fogStart) / (foggy.fogEnd - foggy.fogStart), 0.0f, 1.0f);
    if (expected > 0 && expected < 1) ++inside;
    // Fog by straight-line distance from the eye would be thicker in the side column than in the
    // middle one; fog by depth is equal in both.
    for (int column : {kWidth / 2, kWidth / 5}) {
      const float lit = clear.At(column, row).x, shown = fogged.At(column, row).x;
      // Keeps the divisor below well above zero; if the floor were as dark as the clear colour,
      // the fog's share could not be measured.
      ASSERT_GT(lit, kClear.x + 0.2f) << "row " << row << ", column " << column;
      // The fog mixes the lit colour towards the clear colour.
      EXPECT_NEAR((lit - shown) / (lit - kClear.x), expected, 0.03f)
          << "row " << row << ", column " << column << ", " << depth << " deep";
    }
  }
  // Rows nearer or farther than the fade expect exactly 0 or 1, so without some rows in between
  // the even slope would go untested.
  EXPECT_GE(inside, 4) << "rows within the fog's fade";
}

TEST_F(RendererScene, EveryBuiltinMeshDraws) {
  for (int k = 0; k < int(MeshKind::Count); ++k) {
    Mat4 model = glm::translate(Mat4(1), Vec3(0, 0, -3));
    // A plane at eye height is seen edge on and would cover no pixels, hence the tilt.
    if (MeshKind(k) == MeshKind::Plane) model = glm::rotate(model, 1.2f, kRight);  // face the camera
    const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
      r().DrawMesh(r().Mesh(MeshKind(k)), model, Colors::White);
    });
    EXPECT_FALSE(Near(image.At(kWidth / 2, kHeight / 2), kClear, 0.05f)) << "mesh kind " << k;
  }
}

TEST_F(RendererScene, CustomMeshesDrawLikeBuiltinOnes) {
  MeshData triangle;
  // Each vertex is a position followed by a normal. The normals point along +z, towards the
  // camera, and the corners run counter-clockwise as seen from there.
  triangle.vertices = {{{-1, -1, 0}, {0, 0, 1}}, {{1, -1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}};
  triangle.indices = {0, 1, 2};
  const MeshId id = r().CreateMesh(triangle);
  // New ids must not collide with those of the built-in meshes, which use the values below Count.
  EXPECT_GE(id, int(MeshKind::Count));
  const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
    r().DrawMesh(id, glm::translate(Mat4(1), Vec3(0, 0, -3)), Colors::Red);
  });
  EXPECT_GT(image.At(kWidth / 2, kHeight / 2).x, 0.5f);
}

TEST_F(RendererScene, UnknownMeshIdsAreReportedAndSkipped) {
  // Clears the log so that a message from an earlier test cannot satisfy the check.
  Log::Clear();
  const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
    r().DrawMesh(12345, glm::translate(Mat4(1), Vec3(0, 0, -3)), Colors::Red);
  });
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no mesh with id 12345"));
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), kClear));
  // A refused draw does not count, and the frame around it still completes with the clear colour.
  EXPECT_EQ(r().lastFrameStats().meshDraws, 0);
}

TEST_F(RendererScene, DebugLinesAreDrawn) {
  const PixelImage image = Frame({}, WhiteLight(), Color(0, 0, 0, 1), [&] {
    r().DrawLine({-5, 0, -3}, {5, 0, -3}, Colors::Green);
  });
  int green = 0;
  // The line projects exactly onto the border between rows 44 and 45, so either may be lit; five
  // rows are searched. The high limit also shows that lines keep their full colour without
  // shading.
  for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y) green += image.At(kWidth / 2, y).y > 0.9f;
  EXPECT_GE(green, 1);
  EXPECT_TRUE(Near(image.At(kWidth / 2, 10), Color(0, 0, 0, 1)));
  EXPECT_EQ(r().lastFrameStats().lineVertices, 2);
}

// Meshes wholly outside the view are not drawn; anything that reaches into
// it is, and the picture is the same either way.
TEST_F(RendererScene, MeshesOutsideTheViewAreLeftOut) {
  struct Case {
    const char* name;
    Mat4 model;
    int drawn;
  };
  // The last two cases catch bounds that are too simple: one box has its centre behind the camera
  // but surrounds it, the other is out of view unless its radius grows with the model's scale.
  const Case cases[] = {
      {"ahead", BoxAhead(), 1},
      {"behind the camera", BoxAhead({0, 0, 3}), 0},
      {"far to the left", BoxAhead({-40, 0, -3}), 0},
      {"above", BoxAhead({0, 30, -3}), 0},
      {"beyond the far plane", BoxAhead({0, 0, -600}), 0},
      {"past the left edge but reaching in", BoxAhead({-2.6f, 0, -3}), 1},
      {"big and centred behind, around the camera", BoxAhead({0, 0, 2}, 8), 1},
      {"small, far off to the side, scaled up into view", BoxAhead({-40, 0, -30}, 60), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame({}, WhiteLight(), kClear, [&] { r().DrawMesh(r().Mesh(MeshKind::Box), c.model, Colors::Red); });
    EXPECT_EQ(r().lastFrameStats().meshDraws, c.drawn);
    // A mesh is counted either as drawn or as culled, so the two counts add up to the single draw
    // submitted.
    EXPECT_EQ(r().lastFrameStats().culledDraws, 1 - c.drawn);
  }
  // Reaching in from the left: its red shows at the picture's left edge.
  const PixelImage edge = Frame({}, WhiteLight(), kClear, [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead({-2.6f, 0, -3}), Colors::Red);
  });
  EXPECT_GT(edge.At(0, kHeight / 2).x, 0.5f);
}

// Opaque meshes in any order give the same picture (the nearer wins).
TEST_F(RendererScene, TheNearerOpaqueMeshWinsWhateverTheOrder) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near first" : "far first");
    const PixelImage image = Frame({}, WhiteLight(), kClear, [&] {
      const Mat4 nearBox = BoxAhead({0, 0, -3}), farBox = BoxAhead({0, 0, -5}, 2);
      // The colours are swapped along with the matrices: the near box is red in both orders, and
      // only the order of submission changes.
      r().DrawMesh(r().Mesh(MeshKind::Box), nearFirst ? nearBox : farBox, nearFirst ? Colors::Red : Colors::Green);
      r().DrawMesh(r().Mesh(MeshKind::Box), nearFirst ? farBox : nearBox, nearFirst ? Colors::Green : Colors::Red);
    });
    const Color middle = image.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.x, 0.5f);
    EXPECT_LT(middle.y, 0.15f);
  }
}

// Draws of one mesh share a draw call, each instance keeping its own
// placement, colour and glow; glass between them splits the runs it must
// blend in order.
TEST_F(RendererScene, DrawsOfOneMeshShareADrawCallAndKeepTheirOwnLook) {
  struct Case {
    const char* name;
    std::vector<std::pair<MeshKind, Color>> draws;  // placed left to right
    int batches;
  };
  const Color glass(0.2f, 0.9f, 0.2f, 0.5f);
  // Opaque draws are grouped by mesh even when submitted alternately, so four draws need two
  // batches. The glass boxes cannot be merged across the sphere, because blending has to run from
  // far to near.
  const Case cases[] = {
      {"three boxes", {{MeshKind::Box, Colors::Red}, {MeshKind::Box, Colors::Green}, {MeshKind::Box, Color(0.1f, 0.2f, 1, 1)}}, 1},
      {"boxes and spheres mixed",
       {{MeshKind::Box, Colors::Red}, {MeshKind::Sphere, Colors::Green}, {MeshKind::Box, Color(0.1f, 0.2f, 1, 1)},
        {MeshKind::Sphere, Colors::Red}},
       2},
      {"glass boxes, a glass sphere between them (left farthest)",
       {{MeshKind::Box, glass}, {MeshKind::Sphere, glass}, {MeshKind::Box, glass}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = int(c.draws.size());
    // Centres the row on x 0: three draws stand at -1.1, 0 and 1.1, four at -1.65, -0.55, 0.55 and
    // 1.65.
    auto xOf = [&](int i) { return (i - (n - 1) / 2.0f) * 1.1f; };
    auto zOf = [&](int i) { return -5.0f + 0.3f * float(i); };  // nearer to the right: a clear order for glass
    const PixelImage image = Frame({}, WhiteLight(), Color(0, 0, 0, 1), [&] {
      for (int i = 0; i < n; ++i)
        r().DrawMesh(r().Mesh(c.draws[size_t(i)].first),
                     glm::scale(glm::translate(Mat4(1), Vec3(xOf(i), 0, zOf(i))), Vec3(0.8f)), c.draws[size_t(i)].second);
    });
    EXPECT_EQ(r().lastFrameStats().meshDraws, n);
    EXPECT_EQ(r().lastFrameStats().meshBatches, c.batches);
    const float t = std::tan(glm::radians(CameraView{}.fieldOfView) / 2), aspect = float(kWidth) / kHeight;
    for (int i = 0; i < n; ++i) {
      // Projects each instance's centre to its column. With a view 60 degrees high, the first of
      // three, at x -1.1 and z -5, lands at column 62.
      const int px = int(kWidth / 2 * (1 + xOf(i) / -zOf(i) / (t * aspect)));
      const Color got = image.At(px, kHeight / 2), want = c.draws[size_t(i)].second;
      // The strongest channel of each pixel is its own instance's.
      const int strongest = got.x > got.y ? (got.x > got.z ? 0 : 2) : (got.y > got.z ? 1 : 2);
      const int wanted = want.x > want.y ? (want.x > want.z ? 0 : 2) : (want.y > want.z ? 1 : 2);
      EXPECT_EQ(strongest, wanted) << "draw " << i;
    }
  }
}

// Stretched and mirrored placements light their faces as the plain one
// does: the face turned to the light is bright, the others darker.
TEST_F(RendererScene, StretchedAndMirroredMeshesAreLitLikePlainOnes) {
  LightSetup light = WhiteLight();
  light.direction = {0, 0, -1};  // straight away from the camera: faces towards it are lit
  const Color plain = Frame({}, light, Color(0, 0, 0, 1), [&] {
    r().DrawMesh(r().Mesh(MeshKind::Box), glm::translate(Mat4(1), Vec3(0, 0, -4)), Colors::White);
  }).At(kWidth / 2, kHeight / 2);
  EXPECT_GT(Brightness(plain), 2.5f);
  // One stretch and three mirrorings. An odd number of negative factors reverses the winding of
  // the triangles, which would show the wrong faces if it were ignored; two negative factors, as
  // in the last case, restore it.
  for (Vec3 scale : {Vec3(3, 0.5f, 1), Vec3(-1, 1, 1), Vec3(1, 1, -2), Vec3(-2, -1, 0.5f)}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale.x << "," << scale.y << "," << scale.z);
    const PixelImage image = Frame({}, light, Color(0, 0, 0, 1), [&] {
      r().DrawMesh(r().Mesh(MeshKind::Box), glm::scale(glm::translate(Mat4(1), Vec3(0, 0, -4)), scale), Colors::White);
    });
    // The front face still points at the camera under each of these scales, so its brightness must
    // match. Normals left stretched or pointing backwards would change it.
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), plain, 0.02f));
  }
}

TEST_F(RendererScene, FramesStartFromScratch) {
  // Leaves a red box in the target, so that colour, depth or queued draws kept from this frame
  // would show in the empty one that follows.
  Frame({}, WhiteLight(), kClear, [&] { r().DrawMesh(r().Mesh(MeshKind::Box), BoxAhead(), Colors::Red); });
  const PixelImage image = Frame({}, WhiteLight(), Color(0, 0, 0, 1), {});
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Color(0, 0, 0, 1)));
  // The counters restart as well; a running total would still hold the first frame's draw.
  EXPECT_EQ(r().lastFrameStats().meshDraws, 0);
}

}  // namespace
}  // namespace lf::platform
