#pragma once
// The game's window with its OpenGL context (3.3 core on desktop, ES 3.0
// when asked, as on phones). Sizes are read back every Refresh(), so
// resizes and fullscreen switches need no event plumbing.
#include <memory>
#include <string>

namespace lf::platform {

inline constexpr int kAutoMultisample = -1;

// Whether a GL_RENDERER string names a renderer that runs on the CPU.
bool IsSoftwareRenderer(const std::string& glRenderer);

struct WindowOptions {
  std::string title = "Lightfingers";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen, at the screen's resolution
  bool vsync = true;
  bool hidden = false;      // for tests and offscreen rendering
  bool resizable = true;
  // Samples per pixel: 0 for none, kAutoMultisample for 4 where a GPU draws
  // and none on a software renderer (it halves the frame rate there).
  // Falls back to none when refused.
  int multisample = -1;
  bool glEs = false;        // an OpenGL ES 3.0 context in place of GL 3.3 core

  // A hidden window for drawing off screen: no vsync, no multisampling.
  static WindowOptions Offscreen(int width, int height) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.multisample = 0;
    o.width = width;
    o.height = height;
    return o;
  }
};

class Window {
 public:
  // Null with `error` saying why when SDL has no video device or no context
  // of the wanted version can be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in screen units, and of the framebuffer in pixels (larger on
  // high-density displays).
  int width() const { return width_; }
  int height() const { return height_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Re-reads the sizes; true when the drawable size changed.
  bool Refresh();

  void SetSize(int width, int height);
  bool fullscreen() const { return fullscreen_; }
  // False (and the window unchanged) when the switch was refused.
  bool SetFullscreen(bool on);
  bool vsync() const { return vsync_; }
  bool SetVsync(bool on);
  void SetTitle(const std::string& title);

  bool glEs() const { return glEs_; }
  // "vendor / renderer / version" of the context, for logs.
  const std::string& glDescription() const { return glDescription_; }
  bool MakeCurrent();
  // Shows the frame drawn since the last Present(), and marks its end in
  // the driver's queue.
  void Present();
  // Blocks until the driver has finished the frame last presented, so that
  // at most one frame is in flight (software drivers otherwise queue frames
  // without limit when the swap does not wait for the display).
  void WaitForPresentedFrame();
  // The display's refresh rate in Hz, 60 when it cannot tell.
  int refreshRate() const;
  // Samples per pixel of the framebuffer (0 without multisampling).
  int multisample() const { return multisample_; }
  bool softwareRenderer() const { return software_; }

  // The SDL_Window*, for the input layer (events carry its id).
  void* sdlWindow() const { return window_; }
  unsigned id() const;

 private:
  Window() = default;
  bool CreateContext(const WindowOptions& options, std::string* error);
  bool CreateContextWith(const WindowOptions& options, int samples, std::string* cause);
  void DestroyContext();

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool videoInitialised_ = false;
  int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to after fullscreen
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool glEs_ = false;
  bool software_ = false;
  int multisample_ = 0;
  void* fence_ = nullptr;  // GLsync of the last presented frame
  std::string glDescription_;
};

}  // namespace lf::platform
