/*
 * Opens an SDL window with an OpenGL context and looks after its size, fullscreen state, swap
 * interval and frame pacing. Create starts SDL video, lets CreateContext settle the sample count
 * and check the version, then reads the real sizes; a failure on the way drops the half-built
 * Window, whose destructor undoes the steps taken. Present leaves a fence behind each frame and
 * WaitForPresentedFrame uses it up. The GL calls act on whichever context is current, so this
 * window's must be current when they run.
 */
#include "platform/render/Window.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <cctype>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace lf::platform {

namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

// SDL reads these values while it makes the window and the context, so they must be set before
// both. The reset drops whatever an earlier try left behind.
void SetContextAttributes(const WindowOptions& o, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.glEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.glEs ? 0 : 3);
  if (!o.glEs) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

Uint32 WindowFlags(const WindowOptions& o) {
  // High-DPI drawing lets the framebuffer have more pixels than the window has screen units, which
  // is why Refresh reads both sizes.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

// The size of the first display's desktop; leaves the values as they are
// when SDL cannot tell.
void DesktopSize(int* width, int* height, int display = 0) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    *width = mode.w;
    *height = mode.h;
  }
}

const char* GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString gives null on an error, and a std::string must not be built from null.
  return s ? reinterpret_cast<const char*>(s) : "?";
}

}  // namespace

bool IsSoftwareRenderer(const std::string& glRenderer) {
  std::string r = glRenderer;
  // tolower is undefined for negative values, which a plain char may hold, hence the cast.
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe", "basic render"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  if (options.width <= 0 || options.height <= 0) {
    if (error) *error = Format("window size {}x{} is not positive", options.width, options.height);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = Format("cannot start SDL video: {}", SDL_GetError());
    return nullptr;
  }
  // Set only once SDL has accepted the subsystem, so the destructor quits video just when this
  // window started it.
  w->videoInitialised_ = true;
  if (!w->CreateContext(options, error)) return nullptr;
  w->fullscreen_ = options.fullscreen;
  w->windowedWidth_ = options.width;
  w->windowedHeight_ = options.height;
  w->SetVsync(options.vsync);
  w->Refresh();
  Log::Debug("window {}x{} (pixels {}x{}), {}", w->width_, w->height_, w->drawableWidth_, w->drawableHeight_,
             w->glDescription_);
  return w;
}

bool Window::CreateContextWith(const WindowOptions& o, int samples, std::string* cause) {
  const char* wanted = o.glEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  SetContextAttributes(o, samples);
  // Fullscreen opens at the screen's size: without a window manager to
  // honour the fullscreen request the window keeps its created size.
  int w = o.width, h = o.height;
  if (o.fullscreen) DesktopSize(&w, &h);
  SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    WindowFlags(o));
  if (!sw) {
    *cause = Format("cannot create a window for {}: {}", wanted, SDL_GetError());
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    *cause = Format("cannot create an {} context: {}", wanted, SDL_GetError());
    // The members are filled only when both window and context exist, so DestroyContext would not
    // know of this window; it has to go here.
    SDL_DestroyWindow(sw);
    return false;
  }
  window_ = sw;
  context_ = ctx;
  multisample_ = samples;
  return true;
}

void Window::DestroyContext() {
  // The fence belongs to the context and the context draws to the window, so they go in that
  // order. Clearing the pointers lets the destructor run this again after CreateContext has.
  if (fence_ && context_) glDeleteSync(static_cast<GLsync>(fence_));
  fence_ = nullptr;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  context_ = nullptr;
  window_ = nullptr;
}

// A count above 0 is tried first and then 0; a count of 0 is tried alone. A negative one starts
// with 0 and, on a GPU, goes on to 4 and then back to 0. The sample count is part of the window's
// pixel format, so each try makes a new window too.
bool Window::CreateContext(const WindowOptions& o, std::string* error) {
  const char* wanted = o.glEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  std::string cause;
  // Left to us, the first try is without multisampling: only once the
  // renderer is known to be a GPU is the window made again with it.
  const bool automatic = o.multisample < 0;
  const int asked = automatic ? 4 : o.multisample;
  const std::vector<int> tries = (asked > 0 && !automatic) ? std::vector<int>{asked, 0} : std::vector<int>{0};
  for (int samples : tries)
    if (CreateContextWith(o, samples, &cause)) break;
  if (!context_) {
    if (error) *error = cause;
    return false;
  }
  software_ = IsSoftwareRenderer(GlString(GL_RENDERER));
  if (automatic && !software_) {
    // A multisampled visual is a wish: without one, the plain window again.
    DestroyContext();
    if (!CreateContextWith(o, asked, &cause) && !CreateContextWith(o, 0, &cause)) {
      if (error) *error = cause;
      return false;
    }
  }
  glEs_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  glDescription_ = Format("{} / {} / {}", GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION));
  // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. A newer
  // context passes; an older one or the wrong API does not.
  if (glEs_ != o.glEs || version < (o.glEs ? 30 : 33)) {
    if (error) *error = Format("{} is needed, the driver gave {}", wanted, glDescription_);
    return false;
  }
  return true;
}

Window::~Window() {
  DestroyContext();
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A change in screen units alone is stored but not reported; only the pixel size decides the
// result.
bool Window::Refresh() {
  const int oldW = drawableWidth_, oldH = drawableHeight_;
  SDL_GetWindowSize(AsWindow(window_), &width_, &height_);
  SDL_GL_GetDrawableSize(AsWindow(window_), &drawableWidth_, &drawableHeight_);
  return oldW != drawableWidth_ || oldH != drawableHeight_;
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("window size {}x{} ignored: not positive", width, height);
    return;
  }
  SDL_SetWindowSize(AsWindow(window_), width, height);
  Refresh();
}

bool Window::SetFullscreen(bool on) {
  SDL_Window* w = AsWindow(window_);
  // The test on fullscreen_ keeps a repeated request from saving the screen's size as the windowed
  // one.
  if (on && !fullscreen_) {
    // As at creation: the window itself takes the screen's size first, so
    // it fills the screen even where no window manager obeys the request.
    SDL_GetWindowSize(w, &windowedWidth_, &windowedHeight_);
    // Starts from the windowed size because DesktopSize leaves the values alone when it fails.
    int dw = windowedWidth_, dh = windowedHeight_;
    const int display = SDL_GetWindowDisplayIndex(w);
    DesktopSize(&dw, &dh, display < 0 ? 0 : display);
    SDL_SetWindowSize(w, dw, dh);
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display));
  }
  if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
    if (on && !fullscreen_) SDL_SetWindowSize(w, windowedWidth_, windowedHeight_);
    Refresh();
    return false;
  }
  if (!on && fullscreen_ && windowedWidth_ > 0 && windowedHeight_ > 0) {
    SDL_SetWindowSize(w, windowedWidth_, windowedHeight_);
    // The earlier position is not stored, so the window comes back centred.
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  fullscreen_ = on;
  Refresh();
  return true;
}

// An interval of -1 asks for adaptive sync, where a late frame is shown at once rather than held
// for the next refresh; if that is refused, 1 is tried. When all is refused vsync_ keeps its old
// value.
bool Window::SetVsync(bool on) {
  // Adaptive sync first, where the driver has it.
  bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) : SDL_GL_SetSwapInterval(0) == 0;
  if (!ok) Log::Debug("swap interval {} refused: {}", on ? 1 : 0, SDL_GetError());
  else vsync_ = on;
  return ok;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(AsWindow(window_), title.c_str()); }

bool Window::MakeCurrent() {
  return SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::Present() {
  SDL_GL_SwapWindow(AsWindow(window_));
  // Only the newest frame can be waited for, so the older fence is dropped. The new one comes
  // after the swap and is signalled once the commands before it are done.
  if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
  fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Without a flush the fence may never reach the driver and a wait on it
  // would not end.
  glFlush();
}

void Window::WaitForPresentedFrame() {
  if (!fence_) return;
  GLsync fence = static_cast<GLsync>(fence_);
  // A second at most: a lost fence must not hang the game.
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
  // Deleted whether it was signalled or timed out, so another wait before the next Present()
  // returns at once.
  glDeleteSync(fence);
  fence_ = nullptr;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it is unspecified; the test keeps the result above zero.
  if (SDL_GetWindowDisplayMode(AsWindow(window_), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

unsigned Window::id() const { return SDL_GetWindowID(AsWindow(window_)); }

}  // namespace lf::platform
