#pragma once
// An RGBA8 image in memory, rows from the top: what the renderer reads back
// and what textures are made from. Reads and writes PNG files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  uint8_t* data() { return rgba_.data(); }
  const uint8_t* data() const { return rgba_.data(); }

  // The pixel as 0..1 floats; (0,0) is the top-left corner.
  Color At(int x, int y) const;
  void Set(int x, int y, const Color& c);
  // Reverses the row order (GL reads bottom row first).
  void FlipRows();
  // The next smaller mipmap level: half the size (at least 1), each pixel
  // the mean of the 2x2 block it covers (the last row or column is reused
  // for odd sizes).
  PixelImage HalfSize() const;

  // False with `error` naming the file and the cause.
  bool WritePng(const std::string& path, std::string* error = nullptr) const;
  static bool ReadPng(const std::string& path, PixelImage& out, std::string* error = nullptr);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace lf::platform
