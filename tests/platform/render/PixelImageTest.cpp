/*
 * Exercises the pixel image on its own, without a GL context: a PNG written and read back, error
 * texts, row flipping and access outside the edges. The generated circle, ring and white images
 * are checked by sampling single pixels. The round trip puts the process id in its file name, so
 * test processes running at once don't overwrite each other's file.
 */
#include "platform/render/PixelImage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/render/ShapeImages.h"

namespace lf::platform {
namespace {

TEST(PixelImage, PngRoundTripKeepsSizeAndPixels) {
  PixelImage image(7, 3);
  image.Set(0, 0, Color(1, 0, 0, 1));
  image.Set(6, 2, Color(0, 0, 1, 0.5f));
  const std::string path = testing::TempDir() + "pixel_image_roundtrip-" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(image.WritePng(path, &error)) << error;
  PixelImage back;
  ASSERT_TRUE(PixelImage::ReadPng(path, back, &error)) << error;
  EXPECT_EQ(back.width(), 7);
  EXPECT_EQ(back.height(), 3);
  EXPECT_EQ(back.At(0, 0), Color(1, 0, 0, 1));
  // A half falls between the eight-bit steps 127/255 and 128/255, so it can't be compared exactly.
  EXPECT_NEAR(back.At(6, 2).w, 0.5f, 0.01f);
  // This pixel was never set: a new image starts out fully transparent black.
  EXPECT_EQ(back.At(3, 1), Color(0, 0, 0, 0));
  std::remove(path.c_str());
}

TEST(PixelImage, FailuresNameTheFile) {
  std::string error;
  EXPECT_FALSE(PixelImage(2, 2).WritePng("/nonexistent-dir/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  EXPECT_FALSE(PixelImage().WritePng(testing::TempDir() + "empty.png", &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  PixelImage out;
  EXPECT_FALSE(PixelImage::ReadPng("/nonexistent-dir/in.png", out, &error));
  EXPECT_NE(error.find("/nonexistent-dir/in.png"), std::string::npos) << error;
}

TEST(PixelImage, FlipRowsSwapsTopAndBottom) {
  PixelImage image(2, 3);
  // Three rows, so row 0 changes places with row 2, while the column has to stay 1.
  image.Set(1, 0, Color(1));
  image.FlipRows();
  EXPECT_EQ(image.At(1, 2), Color(1));
  EXPECT_EQ(image.At(1, 0), Color(0));
}

TEST(PixelImage, OutsidePixelsReadAsNothingAndIgnoreWrites) {
  PixelImage image(2, 2);
  image.Set(-1, 0, Color(1));
  image.Set(2, 5, Color(1));
  EXPECT_EQ(image.At(-1, 0), Color(0));
  // Looks at every pixel, because a write outside could have landed in a neighbouring row instead
  // of being dropped.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(image.At(x, y), Color(0));
}

TEST(ShapeImages, CircleAndRingHaveTheirShape) {
  const PixelImage circle = ShapeImages::Circle(64), ring = ShapeImages::Ring(64, 0.25f);
  EXPECT_EQ(circle.At(32, 32).w, 1.0f);
  // The corner lies about 45 pixels from the middle, beyond the radius of 32.
  EXPECT_EQ(circle.At(0, 0).w, 0.0f);
  EXPECT_EQ(ring.At(32, 32).w, 0.0f);        // hollow centre
  EXPECT_EQ(ring.At(32, 2).w, 1.0f);         // the band near the top edge
  EXPECT_EQ(ring.At(0, 0).w, 0.0f);
  // Soft edges: some pixels are partly covered.
  int partial = 0;
  // Row 20 crosses the outline on the left and on the right; each partly covered pixel there adds
  // one.
  for (int x = 0; x < 64; ++x) partial += circle.At(x, 20).w > 0 && circle.At(x, 20).w < 1;
  EXPECT_GT(partial, 0);
  EXPECT_EQ(ShapeImages::White().At(0, 0), Color(1));
}

}  // namespace
}  // namespace lf::platform
