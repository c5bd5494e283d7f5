/*
 * Opens real SDL windows with a GL context and checks their size, multisampling, resizing and
 * fullscreen state, and that a Renderer created while such a window is open draws into it and
 * follows its size. Order matters at the top: the first two tests need a program in which no
 * context is current and SDL video has not started, so they stand before the tests that open
 * windows. Those share the WindowTest fixture, which skips them without an X display. A machine
 * that cannot give an ES context or fullscreen leads to a skip, not a failure.
 */
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <X11/Xlib.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

namespace lf::platform {
namespace {

// Takes the default width and height from a default-built WindowOptions, so the tests that expect
// 1280x720 check the real defaults. Tests change single fields of the result.
WindowOptions Hidden() { return WindowOptions::Offscreen(WindowOptions{}.width, WindowOptions{}.height); }

// Runs first in the program, before any fixture makes a context current.
TEST(RendererWithoutContext, SaysAWindowIsNeeded) {
  std::string error;
  EXPECT_EQ(Renderer::Create(&error), nullptr);
  EXPECT_NE(error.find("GL context"), std::string::npos) << error;
}

TEST(WindowCreate, WithoutAGlDriverTheErrorSaysWhy) {
  // SDL picks its driver when video starts, so setting the variable after that would change
  // nothing and the window could open normally.
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video already runs on a real driver in this program";
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string restore = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_EQ(Window::Create(Hidden(), &error), nullptr);
  EXPECT_NE(error.find("OpenGL 3.3 core"), std::string::npos) << error;
  // Later tests need the real driver back. A variable that was unset is unset again, not left
  // holding an empty value.
  if (saved) setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowCreate, TellsSoftwareRenderersFromGpus) {
  // The Radeon string names LLVM just as the llvmpipe one does, yet it is a GPU: a match on "LLVM"
  // alone would get it wrong.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.7, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mali-G78", false},
      {"", false},
  };
  for (const auto& [renderer, software] : cases) EXPECT_EQ(IsSoftwareRenderer(renderer), software) << renderer;
}

TEST(WindowCreate, RejectsSizesThatAreNotPositive) {
  // Only the width is changed, so the message must show the bad size together with the default
  // height, as 0x720.
  WindowOptions o = Hidden();
  o.width = 0;
  std::string error;
  EXPECT_EQ(Window::Create(o, &error), nullptr);
  EXPECT_NE(error.find("0x720"), std::string::npos) << error;
}

class WindowTest : public testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests need no display check of
  // their own.
  void SetUp() override {
    if (!UseX11Display()) GTEST_SKIP() << "no X display";
  }
  // The window, or null with the reason recorded as a failure.
  static std::unique_ptr<Window> Open(const WindowOptions& o) {
    // EXPECT does not stop the caller, and ASSERT cannot be used in a function that returns a
    // value, so each test still has to assert that the result is not null before using it.
    std::string error;
    auto w = Window::Create(o, &error);
    EXPECT_NE(w, nullptr) << error;
    return w;
  }
};

TEST_F(WindowTest, OpensAtTheDefaultSizeWithAGl33Context) {
  std::string error;
  auto w = Window::Create(Hidden(), &error);
  ASSERT_NE(w, nullptr) << error;
  EXPECT_EQ(w->width(), 1280);
  EXPECT_EQ(w->height(), 720);
  // At least, not exactly: on a high-density display the drawable can have more pixels than the
  // window has units.
  EXPECT_GE(w->drawableWidth(), 1280);
  EXPECT_GE(w->drawableHeight(), 720);
  EXPECT_FALSE(w->glEs());
  EXPECT_FALSE(w->glDescription().empty());
}

// The framebuffer has the samples the window says, and left to itself the
// window takes none on a software renderer.
TEST_F(WindowTest, MultisamplingAsAskedOrChosenByTheRenderer) {
  for (int asked : {kAutoMultisample, 0, 4}) {
    SCOPED_TRACE(asked);
    WindowOptions o = Hidden();
    o.multisample = asked;
    o.width = 64;
    o.height = 64;
    auto w = Open(o);
    ASSERT_NE(w, nullptr);
    // Starts at -1 so that a query that writes nothing cannot pass for a framebuffer without
    // samples.
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, w->multisample());
    // A request for 4 has no fixed answer here; it is held only to the agreement with GL_SAMPLES
    // above.
    if (asked == 0) EXPECT_EQ(w->multisample(), 0);
    if (asked == kAutoMultisample) EXPECT_EQ(w->multisample(), w->softwareRenderer() ? 0 : 4) << w->glDescription();
  }
}

TEST_F(WindowTest, ResizingChangesTheDrawableSize) {
  WindowOptions o = Hidden();
  o.width = 400;
  o.height = 300;
  auto w = Open(o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->drawableWidth(), 400);
  // Nothing has changed since the window opened, so there is nothing to report.
  EXPECT_FALSE(w->Refresh());
  w->SetSize(640, 360);
  // The new size must show at once, without a Refresh in between.
  EXPECT_EQ(w->width(), 640);
  EXPECT_EQ(w->drawableHeight(), 360);
  w->SetSize(-1, 10);  // ignored
  EXPECT_EQ(w->width(), 640);
}

TEST_F(WindowTest, DrawsIntoTheWindowItselfAndReadsItBack) {
  WindowOptions o = Hidden();
  o.width = 200;
  o.height = 100;
  auto w = Open(o);
  ASSERT_NE(w, nullptr);
  std::string error;
  // Declared after the window, so it is destroyed first, while the window still exists.
  auto r = Renderer::Create(&error);
  ASSERT_NE(r, nullptr) << error;
  EXPECT_FALSE(r->offscreen());
  EXPECT_EQ(r->targetWidth(), 200);
  r->BeginFrame({}, {}, Color(0, 1, 0, 1));
  r->Begin2D();
  r->DrawQuad({0, 0, 10, 10}, Colors::Red);
  r->EndFrame();
  // Read before Present, because the back buffer's contents are undefined after a swap. Pixel (2,
  // 2) lies in the 10x10 quad and is red; (150, 80) lies outside it and keeps the green clear
  // colour.
  const PixelImage image = r->ReadPixels();
  EXPECT_EQ(image.width(), 200);
  EXPECT_EQ(image.At(2, 2), Color(1, 0, 0, 1));
  EXPECT_EQ(image.At(150, 80), Color(0, 1, 0, 1));
  w->Present();
}

TEST_F(WindowTest, TheRenderSystemFollowsWindowResizes) {
  WindowOptions o = Hidden();
  o.width = 200;
  o.height = 100;
  auto w = Open(o);
  ASSERT_NE(w, nullptr);
  auto r = Renderer::Create();
  ASSERT_NE(r, nullptr);
  Runtime rt;
  // The runtime takes the system, but the system gets a bare pointer to the renderer. rt is
  // declared last and so goes first, before the renderer and the window.
  RenderSystem& system = rt.Install(std::make_unique<RenderSystem>(r.get()));
  rt.Frame(1 / 60.0f);
  system.FinishFrame(rt, w.get());
  EXPECT_EQ(r->targetWidth(), 200);
  w->SetSize(300, 150);
  rt.Frame(1 / 60.0f);
  system.FinishFrame(rt, w.get());
  EXPECT_EQ(r->targetWidth(), 300);
  EXPECT_EQ(r->targetHeight(), 150);
  // One more frame, so that the pixels read back come from a frame begun when the target was
  // already 300 wide.
  rt.Frame(1 / 60.0f);
  system.FinishFrame(rt, w.get());
  EXPECT_EQ(r->ReadPixels().width(), 300);
}

// Phones give GL ES 3.0: the same renderer must work there.
TEST_F(WindowTest, AnEsContextRendersWithTheEsDialect) {
  WindowOptions o = Hidden();
  o.glEs = true;
  std::string error;
  auto w = Window::Create(o, &error);
  if (!w) GTEST_SKIP() << "no GL ES context here: " << error;
  EXPECT_TRUE(w->glEs());
  auto r = Renderer::Create(&error);
  ASSERT_NE(r, nullptr) << error;
  EXPECT_EQ(r->dialect(), ShaderDialect::Es300);
  // A fixed 64x32 target keeps the pixel positions below independent of the window's size.
  ASSERT_TRUE(r->UseOffscreen(64, 32, &error)) << error;
  auto font = Font::Load(Font::DefaultPath());
  ASSERT_NE(font, nullptr);
  LightSetup light;
  light.direction = {0, 0, -1};
  r->BeginFrame({}, light, Color(0, 0, 1, 1));
  r->DrawMesh(r->Mesh(MeshKind::Sphere), glm::translate(Mat4(1), Vec3(0, 0, -2)), Colors::Red);
  r->Begin2D();
  r->DrawQuad({0, 0, 4, 4}, Colors::Green);
  r->DrawText(*font, "W", {40, 2}, 20, Colors::White);
  r->EndFrame();
  const PixelImage image = r->ReadPixels();
  // The centre pixel shows the sphere. Lighting shades it, so its red has a lower bound, while the
  // flat quad and the clear colour are compared exactly.
  EXPECT_GT(image.At(32, 16).x, 0.8f);
  EXPECT_EQ(image.At(1, 1), Color(0, 1, 0, 1));
  EXPECT_EQ(image.At(63, 31), Color(0, 0, 1, 1));
  int white = 0;
  // Counts pixels high in both red and green, which leaves out the red sphere, the green quad and
  // the blue background. Asking for more than five avoids depending on the exact glyph shape.
  for (int y = 0; y < 24; ++y)
    for (int x = 40; x < 64; ++x) white += image.At(x, y).x > 0.9f && image.At(x, y).y > 0.9f;
  EXPECT_GT(white, 5);
}

TEST_F(WindowTest, FullscreenTakesTheScreen) {
  auto w = Open(Hidden());
  ASSERT_NE(w, nullptr);
  if (!w->SetFullscreen(true)) GTEST_SKIP() << "the display refused fullscreen";
  EXPECT_TRUE(w->fullscreen());
  EXPECT_TRUE(w->SetFullscreen(false));
  EXPECT_FALSE(w->fullscreen());
}

// The size the X server gives the window, which is what shows, whatever SDL
// believes; (0, 0) when the window is not an X11 one.
std::pair<int, int> ServerSize(const Window& w) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(w.sdlWindow()), &info) || info.subsystem != SDL_SYSWM_X11)
    return {0, 0};
  // Waits until the server has handled the requests sent so far, so that a resize just asked for
  // is included in the answer.
  XSync(info.info.x11.display, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {0, 0};
  return {a.width, a.height};
}

// Under a bare X server (no window manager, as in CI and under xvfb-run) a
// fullscreen request alone leaves the window at its old size while SDL
// reports the screen's: the window must really take the screen, so that
// what is drawn at the reported size is what shows.
TEST_F(WindowTest, FullscreenFillsTheScreenWithOrWithoutAWindowManager) {
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  // Fullscreen can be reached through the creation options or through SetFullscreen, and both must
  // end at the same size.
  struct Case {
    const char* name;
    bool atCreation;
  };
  for (const Case c : {Case{"opened fullscreen", true}, Case{"switched to fullscreen", false}}) {
    SCOPED_TRACE(c.name);
    WindowOptions o = Hidden();
    o.hidden = false;
    o.width = 640;
    o.height = 360;
    o.fullscreen = c.atCreation;
    auto w = Open(o);
    ASSERT_NE(w, nullptr);
    if (!c.atCreation) {
      ASSERT_TRUE(w->SetFullscreen(true));
    }
    for (int i = 0; i < 10; ++i) {  // let the server settle
      SDL_PumpEvents();
      w->Refresh();
    }
    EXPECT_EQ(ServerSize(*w), std::make_pair(desktop.w, desktop.h));
    EXPECT_EQ(w->drawableWidth(), desktop.w);
    EXPECT_EQ(w->drawableHeight(), desktop.h);
    ASSERT_TRUE(w->SetFullscreen(false));
    // No Refresh is needed here, since ServerSize asks the server and not the window.
    for (int i = 0; i < 10; ++i) SDL_PumpEvents();
    // For the window opened fullscreen this also shows that the width and height in its options
    // were kept as the windowed size.
    EXPECT_EQ(ServerSize(*w), std::make_pair(640, 360)) << "back at its windowed size";
  }
}

}  // namespace
}  // namespace lf::platform
