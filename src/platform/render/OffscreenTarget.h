#pragma once
// A framebuffer of its own (colour and depth-stencil) to draw into when no
// visible window should be touched: tests, screenshots of hidden windows.
#include <memory>
#include <string>

namespace lf::platform {

class OffscreenTarget {
 public:
  // Null with `error` when the driver cannot make a complete framebuffer.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string* error = nullptr);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return framebuffer_; }

 private:
  OffscreenTarget() = default;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace lf::platform
