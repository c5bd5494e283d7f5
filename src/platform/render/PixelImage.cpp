/*
 * Keeps pixels as tightly packed RGBA bytes, row after row, so pixel (x, y) starts at (y * width +
 * x) * 4. At and Set convert to and from floats with bounds checks, while flipping, halving and
 * the PNG calls work on the bytes directly.
 */
#include "platform/render/PixelImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lf::platform {

// Negative sizes become 0 and new pixels are transparent black. The buffer size uses the clamped
// members, so they must stay declared before rgba_.
PixelImage::PixelImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), rgba_(size_t(width_) * height_ * 4, 0) {}

Color PixelImage::At(int x, int y) const {
  // Reading outside the image gives transparent black; Set ignores such writes.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0);
  const uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void PixelImage::Set(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
  // Adding a half rounds to the nearest byte: 0.5 becomes 128. Clamping first keeps the value
  // within a byte.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void PixelImage::FlipRows() {
  const size_t row = size_t(width_) * 4;
  // The middle row of an odd height stays where it is.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(rgba_.begin() + y * row, rgba_.begin() + (y + 1) * row,
                     rgba_.begin() + (height_ - 1 - y) * row);
}

PixelImage PixelImage::HalfSize() const {
  if (empty()) return {};
  PixelImage out(std::max(width_ / 2, 1), std::max(height_ / 2, 1));
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) {
      // The clamp matters when a side is one pixel long: both samples then read index 0, and the
      // pixel counts twice.
      const int x0 = std::min(2 * x, width_ - 1), x1 = std::min(2 * x + 1, width_ - 1);
      const int y0 = std::min(2 * y, height_ - 1), y1 = std::min(2 * y + 1, height_ - 1);
      for (int c = 0; c < 4; ++c) {
        const int sum = rgba_[size_t((y0 * width_ + x0) * 4 + c)] + rgba_[size_t((y0 * width_ + x1) * 4 + c)] +
                        rgba_[size_t((y1 * width_ + x0) * 4 + c)] + rgba_[size_t((y1 * width_ + x1) * 4 + c)];
        // Adding 2 rounds to nearest, so a sum of 2 gives 1 rather than 0.
        out.rgba_[size_t((y * out.width_ + x) * 4 + c)] = uint8_t((sum + 2) / 4);
      }
    }
  return out;
}

bool PixelImage::WritePng(const std::string& path, std::string* error) const {
  if (empty()) {
    if (error) *error = "cannot write " + path + ": the image is empty";
    return false;
  }
  // Cleared first, so that a cause left by some earlier call is not reported for this one.
  errno = 0;
  if (stbi_write_png(path.c_str(), width_, height_, 4, rgba_.data(), width_ * 4)) return true;
  if (error) *error = "cannot write " + path + (errno ? ": " + std::string(std::strerror(errno)) : "");
  return false;
}

bool PixelImage::ReadPng(const std::string& path, PixelImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count and is
  // not used.
  uint8_t* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = "cannot read image " + path + ": " + stbi_failure_reason();
    return false;
  }
  // Assigned after decoding has succeeded, so a failed read leaves `out` as it was.
  out = PixelImage(w, h);
  std::memcpy(out.rgba_.data(), pixels, out.rgba_.size());
  stbi_image_free(pixels);
  return true;
}

}  // namespace lf::platform
