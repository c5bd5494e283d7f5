/*
 * Turns a grey picture with heights in alpha into grey plus slopes. PackDetail reads only red and
 * alpha, so a coloured picture would lose its green and blue unnoticed. IsGrey detects such a
 * picture, stopping at its first coloured texel.
 */
#include "platform/render/DetailTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"

namespace lf::platform {

bool IsGrey(const PixelImage& image, std::string* where) {
  const uint8_t* p = image.data();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x, p += 4)
      if (p[0] != p[1] || p[0] != p[2]) {
        if (where) *where = Format("texel ({}, {})", x, y);
        return false;
      }
  return true;
}

PixelImage PackDetail(const PixelImage& grey) {
  const int w = grey.width(), h = grey.height();
  PixelImage out(w, h);
  if (grey.empty()) return out;
  const uint8_t* in = grey.data();
  // Column w wraps to 0 and row h likewise, so slopes at the last edge lead into the first.
  auto height = [&](int x, int y) { return int(in[(size_t(((y + h) % h)) * size_t(w) + size_t((x + w) % w)) * 4 + 3]); };
  uint8_t* o = out.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, o += 4) {
      const uint8_t* t = in + (size_t(y) * size_t(w) + size_t(x)) * 4;
      // The rise to the next texel, as a filtered height has it between the
      // two, half scale around 128 (the shader takes 128/255 as flat).
      const int alongX = height(x + 1, y) - height(x, y);
      const int alongY = height(x, y + 1) - height(x, y);
      o[0] = t[0];
      // A rise from 100 to 140 gives 148; a full rise of 255 rounds to 256, which would wrap to 0
      // without the clamp.
      o[1] = uint8_t(std::clamp(int(std::lround(128 + alongX * 0.5)), 0, 255));
      o[2] = uint8_t(std::clamp(int(std::lround(128 + alongY * 0.5)), 0, 255));
      o[3] = t[3];
    }
  return out;
}

}  // namespace lf::platform
