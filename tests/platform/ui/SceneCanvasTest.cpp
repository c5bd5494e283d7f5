// A canvas written as a scene file: fields, references and events arrive,
// and (where a display gives GL) it draws where the layout says.
#include <cstdlib>

#include "UiTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

class SceneCanvas : public UiTest {
 protected:
  void SetUp() override {
    savedRoot = Runtime::ContentRoot();
    Runtime::SetContentRoot(std::string(LF_TEST_DIR) + "/platform/ui/content");
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("TestCanvas", &error)) << error;
    receiver = rt.Find("Receiver")->GetComponent<EventProbe>();
  }
  void TearDown() override { Runtime::SetContentRoot(savedRoot); }
  std::string savedRoot;
  EventProbe* receiver = nullptr;
};

TEST_F(SceneCanvas, FieldsReferencesAndEventsArrive) {
  auto* tally = rt.Find("HUD/TopBar/Tally")->GetComponent<Text>();
  EXPECT_EQ(tally->GetText(), "0 / <color=#FFDD23>2500</color>");
  EXPECT_EQ(tally->alignment, TextAlignment::MiddleCenter);
  EXPECT_TRUE(tally->bold);
  auto* gauge = rt.Find("HUD/Gauge")->GetComponent<Image>();
  EXPECT_EQ(gauge->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(gauge->sprite.name(), "ring");
  ASSERT_TRUE(gauge->sprite);
  auto* slider = rt.Find("HUD/Volume")->GetComponent<Slider>();
  EXPECT_EQ(slider->fillRect.get(), rt.Find("HUD/Volume/Fill Area/Fill")->GetComponent<RectTransform>());
  slider->SetValue(0.5f);
  ASSERT_EQ(receiver->taken.size(), 1u);
  EXPECT_FLOAT_EQ(receiver->taken[0], 0.5f);
  EXPECT_TRUE(UISystem::PressButton(rt.Find("HUD/Start")));
  EXPECT_EQ(receiver->hits, 1);
}

TEST_F(SceneCanvas, PressingTheLabelClicksItsButton) {
  Screen(1280, 720);
  // The button sits 120 units below the centre: (640, 720/2 + 80) in pixels.
  const Vec2 at{640, 360 + 80};
  EXPECT_EQ(ui.ButtonAt(rt, at), rt.Find("HUD/Start")->GetComponent<Button>());
  ui.PointerDown(rt, 7, at);
  ui.PointerUp(rt, 7, at);
  EXPECT_EQ(receiver->hits, 1);
}

// Draws through a real renderer; skipped without a display.
TEST_F(SceneCanvas, DrawsTheLayoutOnScreen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY to make a GL context on";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WindowOptions options;
  options.hidden = true;
  options.multisample = 0;
  std::string error;
  auto window = Window::Create(options, &error);
  if (!window) GTEST_SKIP() << "no GL context: " << error;
  auto renderer = Renderer::Create(&error);
  ASSERT_TRUE(renderer) << error;
  ASSERT_TRUE(renderer->UseOffscreen(1280, 720, &error)) << error;
  // The shipped icons beside the scene's shapes: lives along the top left,
  // a joystick at the bottom, all tinted by their images' colours.
  Runtime::SetContentRoot(LF_CONTENT_DIR);
  GameObject* hud = rt.Find("HUD");
  auto icon = [&](const char* sprite, Vec2 anchor, Vec2 pos, float size, Color c) {
    GameObject* o = MakeRect(hud, sprite, {anchor, anchor, {0.5f, 0.5f}, pos, {size, size}});
    auto* image = o->AddComponent<Image>();
    image->sprite = Asset<Sprite>::Named(sprite);
    image->SetColor(c);
    return image;
  };
  for (int i = 0; i < 3; ++i) icon("life", {0, 1}, {80.0f + 90 * i, -190}, 80, {0.95f, 0.2f, 0.25f, 1});
  icon("joystick_base", {0, 0}, {520, 200}, 260, {1, 1, 1, 0.9f});
  icon("joystick_knob", {0, 0}, {560, 220}, 110, {1, 1, 1, 0.9f});
  const char* tools[] = {"lockpick", "crowbar", "hammer", "key", "lock", "cash", "star", "interact", "sprint", "crouch",
                         "jump", "pause"};
  for (int i = 0; i < 12; ++i) icon(tools[i], {1, 1}, {-60.0f - 100 * (i % 6), -200.0f - 100 * (i / 6)}, 80, {1, 1, 1, 1});
  icon("crosshair_ring", {0.5f, 0.5f}, {300, -120}, 60, {1, 1, 1, 0.8f});
  // A sliced panel: wide, with its corners kept round and small.
  Image* panel = icon("panel", {0.5f, 0}, {0, 90}, 100, {0.3f, 0.3f, 0.9f, 1});
  panel->GetComponent<RectTransform>()->sizeDelta = {700, 120};
  panel->imageType = ImageType::Sliced;
  icon("crosshair_dot", {0.5f, 0.5f}, {300, -120}, 12, {1, 1, 1, 1});
  ui.SetRenderer(renderer.get());
  renderer->BeginFrame(CameraView{}, LightSetup{}, Color(0.1f, 0.1f, 0.12f, 1));
  renderer->Begin2D();
  ui.EndFrame(rt);
  renderer->EndFrame();
  const PixelImage image = renderer->ReadPixels();
  image.WritePng(testing::TempDir() + "ui-canvas.png");  // kept to look at, outside the source tree
  ui.SetRenderer(nullptr);

  const float k = 2.0f / 3.0f;  // 1280x720 against 1920x1080
  // The red marker: 40 units from the bottom-left corner, 200 square.
  EXPECT_EQ(image.At(int(60 * k), 720 - int(60 * k)), Color(1, 0, 0, 1));
  EXPECT_EQ(image.At(int(230 * k), 720 - int(230 * k)), Color(1, 0, 0, 1));
  EXPECT_NE(image.At(int(250 * k), 720 - int(60 * k)), Color(1, 0, 0, 1));
  // The gauge is three quarters of a ring, clockwise from the top: the
  // right and bottom are drawn, the upper-left eighth is not.
  const float cx = 1280 - (40 + 120) * k, cy = 720 - (40 + 120) * k, ringR = 120 * k * 0.89f, d = ringR * 0.7071f;
  EXPECT_GT(image.At(int(cx + ringR), int(cy)).g, 0.6f);
  EXPECT_GT(image.At(int(cx), int(cy + ringR)).g, 0.6f);
  EXPECT_LT(image.At(int(cx - d), int(cy - d)).g, 0.3f);
  // The start button's blue, and white text somewhere on it.
  const Rect start = rt.Find("HUD/Start")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(image.At(int(start.x + 4), int(start.y + 4)).b, 0xDB / 255.0f, 0.02f);
  int white = 0, gold = 0;
  for (int y = int(start.y); y < int(start.y + start.height); ++y)
    for (int x = int(start.x); x < int(start.x + start.width); ++x) white += image.At(x, y).r > 0.9f;
  EXPECT_GT(white, 200);
  // The tally's "2500" in gold within the top bar.
  for (int y = 0; y < int(120 * k); ++y)
    for (int x = 0; x < 1280; ++x) {
      const Color c = image.At(x, y);
      gold += c.r > 0.8f && c.g > 0.7f && c.b < 0.4f;
    }
  EXPECT_GT(gold, 100);
  // The first life icon: red at its heart, clear at its top corners.
  const float lifeX = 80 * k, lifeY = 190 * k;
  EXPECT_GT(image.At(int(lifeX), int(lifeY)).r, 0.85f);
  EXPECT_LT(image.At(int(lifeX), int(lifeY)).g, 0.3f);
  EXPECT_LT(image.At(int(lifeX - 38 * k), int(lifeY - 38 * k)).r, 0.2f);
  // The sliced panel (x 610..1310, y 30..150 units from the bottom) is
  // filled right up to its sides half-way up, while its corner pixel is clear.
  const Rect sliced = panel->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(image.At(int(sliced.x + 2), int(sliced.y + sliced.height / 2)).b, 0.8f);
  EXPECT_GT(image.At(int(sliced.x + sliced.width / 2), int(sliced.y + 2)).b, 0.8f);
  EXPECT_LT(image.At(int(sliced.x + 1), int(sliced.y + 1)).b, 0.5f);
}

}  // namespace
}  // namespace lf::test
