// The 2D layer: quads, sprites, radial fills, clipping and text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"

namespace lf::platform {
namespace {

const Color kBlack{0, 0, 0, 1};

class RendererOverlay : public RenderTest {
 protected:
  // The scene function handed to Frame is empty and gets skipped, so the pixels come from the
  // clear colour and `draw` alone.
  PixelImage Overlay(const std::function<void()>& draw, const Color& clear = kBlack) {
    return Frame({}, LightSetup{}, clear, {}, draw);
  }
  // Pixels inside `area` brighter than `threshold` (summed channels).
  static int LitPixels(const PixelImage& image, Rect area, float threshold = 0.3f) {
    // Bounds are cut to whole pixels and the right and bottom edges are left out: x 11 with width
    // 50.6 counts columns 11 to 60. One full channel beats the default threshold, so pure red
    // counts as lit.
    int lit = 0;
    for (int y = int(area.y); y < int(area.y + area.height); ++y)
      for (int x = int(area.x); x < int(area.x + area.width); ++x) {
        Color c = image.At(x, y);
        lit += c.x + c.y + c.z > threshold;
      }
    return lit;
  }
};

// The quad spans columns 10 to 39 and rows 20 to 34, so its right and bottom edges are exclusive.
// The four probes sit one pixel outside each side, and the count of 450 catches stray pixels
// anywhere else.
TEST_F(RendererOverlay, QuadsUsePixelCoordinatesFromTheTopLeft) {
  const PixelImage image = Overlay([&] { r().DrawQuad({10, 20, 30, 15}, Colors::Red); });
  EXPECT_EQ(image.At(10, 20), Color(1, 0, 0, 1));
  EXPECT_EQ(image.At(39, 34), Color(1, 0, 0, 1));
  for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 35}}) EXPECT_EQ(image.At(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(LitPixels(image, {0, 0, kWidth, kHeight}), 30 * 15);
}

TEST_F(RendererOverlay, LaterQuadsCoverEarlierOnesAndAlphaBlends) {
  const PixelImage image = Overlay([&] {
    r().DrawQuad({0, 0, 50, 50}, Colors::Red);
    r().DrawQuad({25, 0, 50, 50}, Color(0, 0, 1, 1));
    r().DrawQuad({0, 60, 50, 20}, Color(1, 1, 1, 0.5f));
  });
  // Column 30 lies in the overlap, columns 25 to 49, where the later blue quad must win; column 10
  // is red alone.
  EXPECT_EQ(image.At(30, 10), Color(0, 0, 1, 1));
  EXPECT_EQ(image.At(10, 10), Color(1, 0, 0, 1));
  // Half-transparent white over black gives 0.5 * 1 + 0.5 * 0. Blending alpha by the same formula
  // would leave 0.5 * 0.5 + 0.5 * 1 = 0.75, which the next check rules out.
  EXPECT_NEAR(image.At(10, 70).y, 0.5f, 0.01f);
  EXPECT_NEAR(image.At(10, 70).w, 1.0f, 0.01f);  // screenshots stay opaque
}

TEST_F(RendererOverlay, TheOverlayCoversTheScene) {
  LightSetup light;
  const PixelImage image = Frame({}, light, kBlack,
                                 [&] { r().DrawMesh(r().Mesh(MeshKind::Box), glm::translate(Mat4(1), Vec3(0, 0, -2)), Colors::Red); },
                                 [&] { r().DrawQuad({kWidth / 2 - 5, kHeight / 2 - 5, 10, 10}, Colors::Green); });
  EXPECT_EQ(image.At(kWidth / 2, kHeight / 2), Color(0, 1, 0, 1));
  // This probe is 15 pixels right of the centre while the quad ends 5 from it, so the box drawn
  // before Begin2D must still show here.
  EXPECT_GT(image.At(kWidth / 2 + 15, kHeight / 2).x, 0.3f);
}

// The quad's centre is (52, 42) and the disc's radius 32. The corner probe is about 42 pixels from
// the centre, the top probe 30, so only the latter falls inside.
TEST_F(RendererOverlay, CircleSpritesAreRound) {
  const PixelImage image = Overlay([&] { r().DrawQuad({20, 10, 64, 64}, Colors::White, r().Texture(BuiltinTexture::Circle)); });
  EXPECT_GT(image.At(52, 42).x, 0.95f);  // centre
  EXPECT_LT(image.At(22, 12).x, 0.05f);  // corner of the quad, outside the disc
  EXPECT_GT(image.At(52, 12).x, 0.9f);   // top of the disc
}

TEST_F(RendererOverlay, TexturesFromImagesKeepTheirPixelsAndSize) {
  PixelImage checker(2, 2);
  checker.Set(0, 0, Colors::Red);
  checker.Set(1, 0, Colors::Green);
  checker.Set(0, 1, Color(0, 0, 1, 1));
  checker.Set(1, 1, Colors::White);
  const TextureId t = r().CreateTexture(checker, false);
  EXPECT_EQ(r().TextureSize(t), Vec2(2, 2));
  // Each of the four texels is stretched over 20 by 20 pixels. The probes lie 5 pixels from the
  // quad's outer edges, outside the texel centres at 10 and 30, so even smoothed sampling leaves
  // them pure as long as the edges clamp.
  const PixelImage image = Overlay([&] { r().DrawQuad({0, 0, 40, 40}, Colors::White, t); });
  EXPECT_EQ(image.At(5, 5), Color(1, 0, 0, 1));
  EXPECT_EQ(image.At(35, 5), Color(0, 1, 0, 1));
  EXPECT_EQ(image.At(5, 35), Color(0, 0, 1, 1));
  EXPECT_EQ(image.At(35, 35), Color(1, 1, 1, 1));
}

// A failed load reports the path in the error and returns kNoTexture, an id that TextureSize must
// accept and answer with zero.
TEST_F(RendererOverlay, LoadTextureNamesAMissingFile) {
  std::string error;
  EXPECT_EQ(r().LoadTexture("/nonexistent/icon.png", &error), kNoTexture);
  EXPECT_NE(error.find("/nonexistent/icon.png"), std::string::npos);
  EXPECT_EQ(r().TextureSize(kNoTexture), Vec2(0));
}

TEST_F(RendererOverlay, RadialFillShowsOnlyTheSweptPart) {
  // A quarter from the top, clockwise: the top-right quadrant only.
  const PixelImage image = Overlay([&] { r().DrawRadial({20, 10, 60, 60}, Colors::White, kNoTexture, 0.25f); });
  EXPECT_GT(image.At(65, 20).x, 0.9f);  // top right
  EXPECT_LT(image.At(35, 20).x, 0.1f);  // top left
  EXPECT_LT(image.At(65, 60).x, 0.1f);  // bottom right
  // The centre is (50, 40), so the quarter is 30 by 30 pixels. The tolerance of 40 lets pixels
  // along the two straight cuts fall either way.
  EXPECT_NEAR(LitPixels(image, {0, 0, kWidth, kHeight}), 30 * 30, 40);
}

// Half a sweep fills the right side. The probe at 55 is inside that half, so its darkness comes
// from the ring texture; 23 and 77 are both 27 pixels from the centre, so the difference between
// them comes from the sweep.
TEST_F(RendererOverlay, ARingGaugeIsHollow) {
  const PixelImage image = Overlay(
      [&] { r().DrawRadial({20, 10, 60, 60}, Colors::White, r().Texture(BuiltinTexture::Ring), 0.5f); });
  EXPECT_LT(image.At(55, 40).x, 0.05f);  // the hole in the middle
  EXPECT_GT(image.At(77, 40).x, 0.8f);   // the band on the right
  EXPECT_LT(image.At(23, 40).x, 0.05f);  // the left half is not filled yet
}

TEST_F(RendererOverlay, ClippingKeepsDrawsInsideTheClip) {
  const Rect clip{30, 20, 20, 10};
  const PixelImage image = Overlay([&] {
    // The clip holds for the draws after it until a null pointer lifts it. It is declared outside
    // the lambda, so the pointer stays valid until the frame is finished.
    r().SetClip(&clip);
    r().DrawQuad({0, 0, kWidth, kHeight}, Colors::White);
    r().SetClip(nullptr);
    r().DrawQuad({0, 80, 10, 10}, Colors::Red);
  });
  // The count stops above row 80 to leave out the red quad, which is drawn after the clip is
  // lifted.
  EXPECT_EQ(LitPixels(image, {0, 0, kWidth, 80}), 20 * 10);
  EXPECT_EQ(image.At(30, 20), Color(1));
  EXPECT_EQ(image.At(29, 20), kBlack);
  EXPECT_EQ(image.At(30, 30), kBlack);
  EXPECT_EQ(image.At(5, 85), Color(1, 0, 0, 1));
}

TEST_F(RendererOverlay, TextInksPixelsOnlyWhereItIs) {
  const float size = 24;
  const Vec2 at{12, 30};
  const TextSize box = font().Measure("Lightfingers", size);
  const PixelImage image = Overlay([&] { r().DrawText(font(), "Lightfingers", at, size, Colors::White); });
  const Rect inside{at.x, at.y, box.width, box.height};
  // At least a tenth of the measured box must be inked, so blank or barely visible text fails.
  EXPECT_GT(LitPixels(image, inside), int(box.width * box.height * 0.1f));
  const int total = LitPixels(image, {0, 0, kWidth, kHeight});
  // Equal counts mean no ink lies outside the measured box, give or take one pixel for smoothed
  // glyph edges.
  EXPECT_EQ(total, LitPixels(image, {inside.x - 1, inside.y - 1, inside.width + 2, inside.height + 2}));
  // A fully covered pixel of a vertical stem reaches full white.
  float brightest = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) brightest = std::max(brightest, image.At(x, y).x);
  EXPECT_GT(brightest, 0.95f);
}

TEST_F(RendererOverlay, TextTakesItsColour) {
  const PixelImage image = Overlay([&] { r().DrawText(font(), "IIII", {10, 10}, 40, Color(1, 1, 0, 1)); });
  int yellow = 0, other = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Color c = image.At(x, y);
      // Faint edge pixels are skipped, as rounding matters most there. Smoothed yellow over black
      // keeps red equal to green and blue at zero, so partly covered pixels still count as yellow.
      if (c.x + c.y < 0.5f) continue;
      (std::abs(c.x - c.y) < 0.02f && c.z < 0.02f ? yellow : other)++;
    }
  EXPECT_GT(yellow, 50);
  EXPECT_EQ(other, 0);
}

TEST_F(RendererOverlay, RunsContinueWhereThePreviousOneStopped) {
  Vec2 end;
  const PixelImage image = Overlay([&] {
    // DrawText returns the pen position after the run, and the next run starts there although its
    // size differs.
    Vec2 pen = r().DrawText(font(), "Cash ", {4, 10}, 20, Colors::White);
    end = r().DrawText(font(), "$900", pen, 32, Colors::Green);
  });
  const float first = font().Measure("Cash ", 20).width, second = font().Measure("$900", 32).width;
  EXPECT_NEAR(end.x, 4 + first + second, 0.01f);
  EXPECT_GT(LitPixels(image, {4 + first, 0, second, kHeight}), 20);
  int greenLeft = 0;
  // White text is green too, so low red is what singles out the second run. Cutting the bound down
  // to a whole column leaves out the one both runs may share.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < int(4 + first); ++x) greenLeft += image.At(x, y).y > 0.5f && image.At(x, y).x < 0.2f;
  EXPECT_EQ(greenLeft, 0);
}

TEST_F(RendererOverlay, LineBreaksMoveDownOneLine) {
  const float size = 20, line = font().Metrics(size).lineHeight;
  const PixelImage image = Overlay([&] { r().DrawText(font(), "A\nA", {10, 5}, size, Colors::White); });
  // Both lines ink the same columns, one line height apart.
  const int top = LitPixels(image, {0, 5, kWidth, line}), bottom = LitPixels(image, {0, 5 + line, kWidth, line});
  EXPECT_GT(top, 20);
  // The line height may be fractional and LitPixels cuts its bounds to whole rows, so the two
  // counts may differ slightly.
  EXPECT_NEAR(bottom, top, top * 0.1f);
}

TEST_F(RendererOverlay, ManyTextSizesCanBeDrawnInOneFrame) {
  const PixelImage image = Overlay([&] {
    float y = 0;
    for (float size : {8.0f, 11.0f, 16.0f, 23.0f, 31.0f}) {
      // Both letters of a run share one draw call, so five sizes give five calls, not ten.
      r().DrawText(font(), "Ok", {2, y}, size, Colors::White);
      y += font().Metrics(size).lineHeight;
    }
  });
  EXPECT_GT(LitPixels(image, {0, 0, 40, kHeight}), 100);
  EXPECT_EQ(r().lastFrameStats().uiDrawCalls, 5);  // one atlas per size
}

TEST_F(RendererOverlay, ScreenshotsDecodeToTheTargetsSizeAndPixels) {
  // The returned pixels are dropped: SaveScreenshot reads the frame just drawn from the target.
  // Red at the top left and blue at the bottom right show that the file keeps the row order.
  Overlay([&] { r().DrawQuad({0, 0, 20, 10}, Colors::Red); }, Color(0, 0, 1, 1));
  // The process id keeps test programs running at the same time from writing to the same file.
  const std::string path = testing::TempDir() + "renderer_screenshot-" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(r().SaveScreenshot(path, &error)) << error;
  PixelImage png;
  ASSERT_TRUE(PixelImage::ReadPng(path, png, &error)) << error;
  EXPECT_EQ(png.width(), kWidth);
  EXPECT_EQ(png.height(), kHeight);
  EXPECT_EQ(png.At(5, 5), Color(1, 0, 0, 1));
  EXPECT_EQ(png.At(kWidth - 1, kHeight - 1), Color(0, 0, 1, 1));
  std::remove(path.c_str());
  EXPECT_FALSE(r().SaveScreenshot("/nonexistent-dir/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(RendererOverlay, OffscreenTargetsTakeTheirSize) {
  std::string error;
  // SetUp selects the usual 160 by 90 target before each test, so this size does not carry over to
  // the next one.
  ASSERT_TRUE(r().UseOffscreen(64, 32, &error)) << error;
  // The quad fills the last two columns and rows, so its far corner is drawn only if the
  // coordinates follow the new size.
  const PixelImage image = Overlay([&] { r().DrawQuad({62, 30, 2, 2}, Colors::Red); });
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(image.height(), 32);
  EXPECT_EQ(image.At(63, 31), Color(1, 0, 0, 1));
  EXPECT_FALSE(r().UseOffscreen(0, 10, &error));
  EXPECT_NE(error.find("0x10"), std::string::npos) << error;
  EXPECT_EQ(r().targetWidth(), 64);  // a refused size leaves the old target
}

}  // namespace
}  // namespace lf::platform
