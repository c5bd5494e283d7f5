// Detail textures packed for the shader: grey, slopes of the height, height.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/DetailTexture.h"

namespace lf::platform {
namespace {

// A 4x3 grey image whose height (alpha) is given per texel, rows from the top.
PixelImage Heights(const int (&alpha)[3][4], uint8_t grey = 100) {
  PixelImage image(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // Four bytes a texel and rows without gaps, the same reckoning as in Texel.
      uint8_t* p = image.data() + (y * 4 + x) * 4;
      p[0] = p[1] = p[2] = grey;
      p[3] = uint8_t(alpha[y][x]);
    }
  return image;
}

const uint8_t* Texel(const PixelImage& image, int x, int y) { return image.data() + (y * image.width() + x) * 4; }

// The expected value is 128 + (next - here) / 2, kept in a byte. Rising from 40 to 80 gives 128 +
// 20 = 148, falling from 200 to 100 gives 128 - 50 = 78. In the last column the next texel is the
// first of the row, so 254 to 0 gives 1. A rise of the full 255 ends at 255.
TEST(DetailTexture, SlopesAreTheRiseToTheNextTexelAtHalfScaleAroundTheMiddle) {
  struct Case {
    const char* name;
    int alpha[3][4];
    int x, y;
    int alongX, alongY;  // expected green and blue
  };
  const Case cases[] = {
      {"flat", {{90, 90, 90, 90}, {90, 90, 90, 90}, {90, 90, 90, 90}}, 1, 1, 128, 128},
      {"rising along x", {{0, 40, 80, 120}, {0, 40, 80, 120}, {0, 40, 80, 120}}, 1, 1, 148, 128},
      {"falling along the rows", {{200, 200, 200, 200}, {100, 100, 100, 100}, {0, 0, 0, 0}}, 2, 0, 128, 78},
      {"the last column wraps to the first", {{0, 0, 0, 254}, {0, 0, 0, 254}, {0, 0, 0, 254}}, 3, 1, 1, 128},
      {"the last row wraps to the first", {{255, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 0, 2, 128, 255},
      {"a full step up", {{0, 255, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 0, 0, 255, 128},
  };
  for (const Case& c : cases) {
    const PixelImage packed = PackDetail(Heights(c.alpha));
    const uint8_t* t = Texel(packed, c.x, c.y);
    EXPECT_EQ(int(t[1]), c.alongX) << c.name;
    EXPECT_EQ(int(t[2]), c.alongY) << c.name;
    EXPECT_EQ(int(t[0]), 100) << c.name << ": the grey stays in red";
    EXPECT_EQ(int(t[3]), c.alpha[c.y][c.x]) << c.name << ": the height stays in alpha";
  }
}

TEST(DetailTexture, OnlyGreyPicturesAreGreyAndTheFirstColouredTexelIsNamed) {
  const int flat[3][4] = {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
  PixelImage image = Heights(flat);
  std::string where;
  EXPECT_TRUE(IsGrey(image, &where));
  // The picture starts all grey at 100. Going by rows, (2, 1) is met before (0, 2), though its
  // column is further right, so it is the one to be named.
  image.data()[(1 * 4 + 2) * 4 + 1] = 101;  // green off by one at (2, 1)
  image.data()[(2 * 4 + 0) * 4 + 2] = 0;    // and blue at (0, 2)
  EXPECT_FALSE(IsGrey(image, &where));
  EXPECT_EQ(where, "texel (2, 1)");
  // An empty picture packs to an empty one.
  EXPECT_TRUE(PackDetail(PixelImage()).empty());
}

}  // namespace
}  // namespace lf::platform
