/*
 * Drives the DevTools inspector over an offscreen window with made-up SDL events and checks which
 * of them it claims. A fixture supplies the window and a runtime holding a small scene. ImGui's
 * own context and frame counter serve as evidence of whether Draw did any work.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include "platform/core/Runtime.h"
#include "platform/debug/DevTools.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"

namespace lf::platform {
namespace {

// The event is zeroed, so its repeat count is 0 and it reads as a fresh press.
SDL_Event F1() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F1;
  return e;
}

// SDL_Event is a union, so the position has to go into the member that matches the type.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

class DevToolsOverAWindow : public testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so the tests may use the
    // window without checking it for null.
    if (!UseX11Display()) GTEST_SKIP() << "no X display to make a GL context on";
    WindowOptions o = WindowOptions::Offscreen(640, 360);
    std::string error;
    window = Window::Create(o, &error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    GameObject* level = rt.CreateObject("Level");
    rt.CreateObject("Guard", level);
    rt.Frame(0.016f);
  }
  std::unique_ptr<Window> window;
  Runtime rt;
};

// Closed, it builds no interface frame and makes no context; F1 opens it,
// and each drawn frame is one interface frame; F1 closes it again.
TEST_F(DevToolsOverAWindow, ClosedItCostsNoFrameAndF1SwitchesIt) {
  DevTools inspector(*window);
  for (int i = 0; i < 5; ++i) inspector.Draw(rt);
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  EXPECT_FALSE(inspector.profile().enabled()) << "nothing is timed while closed";

  SDL_Event key = F1();
  EXPECT_TRUE(inspector.HandleEvent(&key)) << "F1 is the inspector's";
  ASSERT_TRUE(inspector.open());
  EXPECT_TRUE(inspector.profile().enabled());
  inspector.Draw(rt);
  ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
  inspector.Draw(rt);
  // Two draws since F1 opened it; the five made while closed added nothing.
  EXPECT_EQ(ImGui::GetFrameCount(), 2);
  window->Present();

  EXPECT_TRUE(inspector.HandleEvent(&key));
  EXPECT_FALSE(inspector.open());
  inspector.Draw(rt);
  EXPECT_EQ(ImGui::GetFrameCount(), 2);
  key.key.repeat = 1;
  EXPECT_FALSE(inspector.HandleEvent(&key)) << "a held F1 does not flicker it";
}

// Over its panels the mouse is the inspector's; over the game, the game's.
TEST_F(DevToolsOverAWindow, TakesTheMouseOnlyOverItsPanels) {
  DevTools inspector(*window);
  inspector.SetOpen(true);
  inspector.Select(rt.Find("Level/Guard"));
  inspector.Draw(rt);
  EXPECT_EQ(inspector.selected(), rt.Find("Level/Guard"));
  struct Case {
    int x, y;
    bool taken;
  };
  // The window is 640 wide: x 20 and x 620 land on panels at the left and right edges, while 320
  // lies in the gap between them.
  const Case cases[] = {{20, 40, true}, {320, 100, false}, {620, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SDL_Event move = Mouse(SDL_MOUSEMOTION, c.x, c.y);
    inspector.HandleEvent(&move);
    // ImGui works out what the mouse is over while starting a frame, from windows laid out
    // earlier, so the move gets two frames to settle before the press asks who owns it.
    inspector.Draw(rt);
    inspector.Draw(rt);
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), up = Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    EXPECT_EQ(inspector.HandleEvent(&down), c.taken);
    inspector.Draw(rt);
    // ImGui holds on to the mouse while a button is down, so without the release one case would
    // leak into the next.
    inspector.HandleEvent(&up);
    inspector.Draw(rt);
  }
  EXPECT_FALSE(inspector.edited()) << "pointing is no edit";
}

}  // namespace
}  // namespace lf::platform
