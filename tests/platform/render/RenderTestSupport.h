#pragma once
// A hidden window and renderer shared by the GL tests, drawing offscreen.
// Tests skip when no display can give a GL context (no DISPLAY, or the
// dummy video driver CTest selects is all there is).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace lf::platform {

// Points SDL at the X display when there is one and keeps SDL's video (so
// a display connection) open for the rest of the program: Xvfb resets when
// its last client leaves, and connections tried during a reset fail, also
// when the previous test program has just exited. False without a display.
inline bool UseX11Display() {
  static const bool held = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }();
  if (held) setenv("SDL_VIDEODRIVER", "x11", 1);
  return held;
}

class RenderTest : public testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;

  static void SetUpTestSuite() {
    if (!UseX11Display()) {
      skipReason_ = "no X display to make a GL context on";
      return;
    }
    WindowOptions options = WindowOptions::Offscreen(320, 180);
    std::string error;
    window_ = Window::Create(options, &error).release();
    if (!window_) {
      skipReason_ = "no GL context: " + error;
      return;
    }
    renderer_ = Renderer::Create(&rendererError_).release();
    font_ = Font::Load(Font::DefaultPath()).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    delete renderer_;
    delete window_;
    font_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(window_->MakeCurrent());
    ASSERT_NE(renderer_, nullptr) << rendererError_;
    ASSERT_NE(font_, nullptr);
    std::string error;
    ASSERT_TRUE(renderer_->UseOffscreen(kWidth, kHeight, &error)) << error;
  }

  Renderer& r() { return *renderer_; }
  const Font& font() { return *font_; }

  // Draws one frame: `scene` runs between BeginFrame and Begin2D, `overlay`
  // after Begin2D. Returns the pixels.
  PixelImage Frame(const CameraView& camera, const LightSetup& light, const Color& clear,
                   const std::function<void()>& scene, const std::function<void()>& overlay = {}) {
    r().BeginFrame(camera, light, clear);
    if (scene) scene();
    r().Begin2D();
    if (overlay) overlay();
    r().EndFrame();
    return r().ReadPixels();
  }

  static Window* window_;
  static Renderer* renderer_;
  static Font* font_;
  static std::string skipReason_;
  static std::string rendererError_;
};

}  // namespace lf::platform
