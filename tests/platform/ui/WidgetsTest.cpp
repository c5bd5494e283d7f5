// Images, buttons, sliders and where pointers go.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

// Covers both ends, values beyond them and the special floats. NaN compares false with everything,
// so it needs its own expected result, which is 0, while infinity is held at 1.
TEST(ImageFill, AmountIsHeldInRange) {
  struct C {
    float in, out;
  };
  Runtime rt;
  auto* image = rt.CreateObject("I")->AddComponent<Image>();
  for (const C& c : {C{-0.5f, 0}, C{0, 0}, C{0.3f, 0.3f}, C{1, 1}, C{1.7f, 1},
                     C{std::numeric_limits<float>::infinity(), 1}, C{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    image->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image->fillAmount, c.out) << c.in;
    EXPECT_FLOAT_EQ(image->GetFillAmount(), c.out) << c.in;
  }
  // Written in a scene file (or by a field) beyond the range, it is held at awakening.
  GameObject* o = rt.CreateObject("J");
  // An inactive object puts off the awakening of the component added to it, so the field can be
  // set first, as it is when a scene is loaded.
  o->SetActive(false);
  auto* late = o->AddComponent<Image>();
  late->fillAmount = 4;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(late->fillAmount, 1);
}

TEST_F(UiTest, NativeSizeIsTheSpritesPixels) {
  GameObject* canvas = MakeCanvas("C");
  // Stretched anchors: the size must come out in canvas units regardless.
  GameObject* o = MakeRect(canvas, "Icon", {{0.1f, 0.1f}, {0.3f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* image = o->AddComponent<Image>();
  image->sprite = Asset<Sprite>::Named("circle");
  // Stops the test here on a missing sprite, as the lines below read through it.
  ASSERT_TRUE(image->sprite);
  image->SetNativeSize();
  const Rect r = o->GetComponent<RectTransform>()->rect();
  // The anchors alone span 20% of the parent's width and 10% of its height, so sizeDelta has to
  // make up the difference and cannot simply be the sprite's size.
  EXPECT_FLOAT_EQ(r.width, float(image->sprite->width()));
  EXPECT_FLOAT_EQ(r.height, float(image->sprite->height()));
  EXPECT_GT(r.width, 0);
}

TEST(ImageAspect, PreserveAspectCentresTheSprite) {
  Runtime rt;
  auto* image = rt.CreateObject("I")->AddComponent<Image>();
  image->sprite = Asset<Sprite>::Named("circle");  // square
  const Rect wide{0, 0, 200, 100};
  EXPECT_FLOAT_EQ(image->DrawRect(wide).width, 200);  // off: fills
  image->preserveAspect = true;
  const Rect r = image->DrawRect(wide);
  // The square is limited by the height of 100, which leaves 200 - 100 = 100 units of width, 50 on
  // each side.
  EXPECT_FLOAT_EQ(r.x, 50);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 100);
}

TEST(Sprites, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(Assets::Load(Sprite::kAssetKind, "no_such_icon", error));
  EXPECT_NE(error.find("no_such_icon"), std::string::npos) << error;
}

// Sprites from a content folder of the test's own, with border files.
TEST(Sprites, ABorderFileMarksTheSlicedEdges) {
  // The content root is shared by the whole process, so it is saved here and put back at the end
  // for the tests that follow. The process id in the folder name keeps test processes running side
  // by side out of each other's files.
  const std::string saved = Runtime::ContentRoot();
  const std::string root = testing::TempDir() + "/ui_sprites-" + std::to_string(::getpid());
  std::filesystem::create_directories(root + "/icons");
  Runtime::SetContentRoot(root);
  PixelImage image(32, 16);
  ASSERT_TRUE(image.WritePng(root + "/icons/frame.png"));
  ASSERT_TRUE(image.WritePng(root + "/icons/wrong.png"));
  std::ofstream(root + "/icons/frame.border") << "4 3 6 5\n";
  std::ofstream(root + "/icons/wrong.border") << "4 3 40 5\n";  // wider than the image
  std::string error;
  auto frame = std::static_pointer_cast<const Sprite>(Assets::Load(Sprite::kAssetKind, "frame", error));
  ASSERT_TRUE(frame) << error;
  // The four numbers keep the order they have in the file.
  EXPECT_EQ(frame->border, Vec4(4, 3, 6, 5));
  EXPECT_FALSE(Assets::Load(Sprite::kAssetKind, "wrong", error));
  // The image itself is readable, so the error has to name the border file for the cause to be
  // found.
  EXPECT_NE(error.find("wrong.border"), std::string::npos) << error;
  Runtime::SetContentRoot(saved);
}

TEST(GraphicColour, GroupsAboveFadeIt) {
  Runtime rt;
  GameObject* panel = rt.CreateObject("Panel");
  GameObject* child = rt.CreateObject("Label", panel);
  auto* text = child->AddComponent<Text>();
  text->SetColor({1, 0, 0, 0.8f});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // The group's alpha multiplies the text's own: 0.8 * 0.5 = 0.4. GetColor still gives the colour
  // that was set, without the fade.
  EXPECT_FLOAT_EQ(text->EffectiveColor().a, 0.4f);
  EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 0.8f));
}

// ---- buttons -----------------------------------------------------------------

class Buttons : public UiTest {
 protected:
  // Screen comes last because it lays out the rectangles that exist by then, and the pointer tests
  // need them placed. At 1920x1080 the button covers x 860..1060 and y 490..590.
  void SetUp() override {
    canvas = MakeCanvas("HUD");
    receiver = rt.CreateObject("Receiver")->AddComponent<EventProbe>();
    buttonObject = MakeRect(canvas, "Start", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    buttonObject->AddComponent<Image>();
    button = buttonObject->AddComponent<Button>();
    button->onClick = CallTo(&receiver->gameObject(), "Hit");
    Screen(1920, 1080);
  }
  static constexpr Vec2 kCentre{960, 540};
  static constexpr Vec2 kOutside{100, 100};
  GameObject* canvas = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  EventProbe* receiver = nullptr;
};

TEST_F(Buttons, ClickRunsTheSceneEventOnlyWhenItCan) {
  // Click returns whether the event ran. Each obstacle is removed before the next one is set, so
  // each refusal has a single cause, and the final count shows that none of them reached the
  // receiver.
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(receiver->hits, 1);
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);
  buttonObject->SetActive(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(receiver->hits, 1);
}

TEST_F(Buttons, PressButtonSaysWhyNot) {
  struct C {
    const char* name;
    std::function<void()> arrange;
    const char* reason;  // null: clicks
  };
  GameObject* plain = MakeRect(canvas, "Plain", {});
  const C cases[] = {
      {"clicks", [] {}, nullptr},
      {"not interactable", [&] { button->interactable = false; }, "not interactable"},
      {"disabled", [&] { button->SetEnabled(false); }, "disabled"},
      {"inactive", [&] { buttonObject->SetActive(false); }, "not active"},
      {"inactive parent", [&] { canvas->SetActive(false); }, "not active"},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    // All four switches are reset before each case, since a case leaves its own change behind and
    // the next one would otherwise fail for the wrong reason.
    button->interactable = true;
    button->SetEnabled(true);
    buttonObject->SetActive(true);
    canvas->SetActive(true);
    c.arrange();
    const int before = receiver->hits;
    std::string reason;
    EXPECT_EQ(UISystem::PressButton(buttonObject, &reason), c.reason == nullptr);
    // Compared with the count before the press, because the receiver keeps counting through all
    // the cases.
    EXPECT_EQ(receiver->hits, before + (c.reason ? 0 : 1));
    if (c.reason) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
  }
  // The last case left the canvas inactive. It is turned on again so that the missing Button is
  // the reason reported for the plain rectangle.
  canvas->SetActive(true);
  std::string reason;
  EXPECT_FALSE(UISystem::PressButton(plain, &reason));
  EXPECT_NE(reason.find("no Button"), std::string::npos);
  EXPECT_FALSE(UISystem::PressButton(nullptr, &reason));
}

TEST_F(Buttons, APressReleasedOverTheButtonClicks) {
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
  EXPECT_EQ(ui.ButtonAt(rt, kOutside), nullptr);
  ASSERT_TRUE(ui.PointerDown(rt, 1, kCentre));
  EXPECT_TRUE(button->pressed());
  // The tint is read after a layout, which is where the button's state colour is passed on to its
  // graphic.
  ui.Layout(rt);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->pressedColor);
  EXPECT_EQ(receiver->hits, 0);  // not before the release
  // The release is at x 1010, still inside the button, so it need not be at the point of the
  // press.
  ui.PointerUp(rt, 1, kCentre + Vec2(50, 0));
  EXPECT_EQ(receiver->hits, 1);
  // Dragged off before the release: no click.
  ui.PointerDown(rt, 1, kCentre);
  ui.PointerMove(rt, 1, kOutside);
  ui.PointerUp(rt, 1, kOutside);
  EXPECT_EQ(receiver->hits, 1);
  EXPECT_FALSE(button->pressed());
}

TEST_F(Buttons, WhatIsOnTopTakesThePress) {
  // A panel drawn later covers the button: its image shields it.
  GameObject* panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* shield = panel->AddComponent<Image>();
  // The panel fills the canvas and comes after the button among its children. Its image takes the
  // hit but has no handler, and the press does not fall through to the button below.
  EXPECT_EQ(ui.HandlerAt(rt, kCentre), nullptr);
  EXPECT_FALSE(ui.PointerDown(rt, 1, kCentre));
  // An image that is no raycast target lets the press through.
  shield->raycastTarget = false;
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
  // So does a group that blocks no raycasts.
  shield->raycastTarget = true;
  // The image is a raycast target again by now, so only the group can be letting the press
  // through.
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
  panel->SetActive(false);
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
  // A canvas of higher sorting order covers this one, whatever the creation order.
  GameObject* top = MakeCanvas("Overlay", 5);
  // This button is given no image, yet it is found at the pointer within its own rectangle.
  auto* other = MakeRect(top, "Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}})->AddComponent<Button>();
  Screen(1920, 1080);
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), other);
  // The new order counts at once, without another layout: -1 is below the first canvas, whose
  // order is 0.
  top->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
}

TEST_F(Buttons, ANonInteractableButtonSwallowsThePress) {
  // Its child label is hit first; the press goes up to the button, which refuses it.
  GameObject* label = MakeRect(buttonObject, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  label->AddComponent<Text>()->raycastTarget = true;
  EXPECT_EQ(ui.ButtonAt(rt, kCentre), button);
  button->interactable = false;
  // The button is still under the pointer, but HandlerAt gives only what would accept the press.
  EXPECT_EQ(ui.HandlerAt(rt, kCentre), nullptr);
  ui.PointerDown(rt, 1, kCentre);
  ui.PointerUp(rt, 1, kCentre);
  EXPECT_EQ(receiver->hits, 0);
  ui.Layout(rt);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->disabledColor);
}

// The tint follows the button's own graphic, also when that graphic is
// replaced by another one.
TEST_F(Buttons, TheTintGoesToTheGraphicTheButtonHasNow) {
  button->interactable = false;
  ui.Layout(rt);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->disabledColor);
  rt.Destroy(buttonObject->GetComponent<Image>());
  // Destroy is followed by a frame, so that the image is gone before the checks below.
  rt.Frame(0.016f);
  EXPECT_EQ(buttonObject->GetComponent<Image>(), nullptr);
  ui.Layout(rt);  // no graphic: nothing to tint, nothing read from the old one
  auto* replacement = buttonObject->AddComponent<Image>();
  ui.Layout(rt);
  // The button's state has not changed since the old image went, so the tint must reach a new
  // graphic even without a state change.
  EXPECT_EQ(replacement->tint, button->disabledColor);
  button->interactable = true;
  ui.Layout(rt);
  EXPECT_EQ(replacement->tint, button->normalColor);
}

// ---- sliders -----------------------------------------------------------------

class Sliders : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Settings");
    receiver = rt.CreateObject("Receiver")->AddComponent<EventProbe>();
    // A 400-wide slider in the middle, with a fill area and a handle.
    GameObject* o = MakeRect(canvas, "Sensitivity", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    GameObject* area = MakeRect(o, "Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Both horizontal anchors start at 0 and the extra width is 0, so the fill's width comes
    // entirely from the anchor that the slider moves.
    fill = MakeRect(area, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->GetComponent<RectTransform>();
    handle = MakeRect(o, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}})->GetComponent<RectTransform>();
    // The slider is added while its object is inactive, so that its range, references and event
    // are in place before it awakes.
    o->SetActive(false);
    slider = o->AddComponent<Slider>();
    slider->minValue = 0.5f;
    slider->maxValue = 2.5f;
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle);
    slider->onValueChanged = CallTo(&receiver->gameObject(), "Take");
    o->SetActive(true);
    Screen(1920, 1080);
  }
  GameObject* canvas = nullptr;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  EventProbe* receiver = nullptr;
};

TEST_F(Sliders, SetValueClampsAndPassesTheValueOn) {
  struct C {
    float in;
    bool whole;
    float value;
  };
  for (const C& c : {C{1.3f, false, 1.3f}, C{9, false, 2.5f}, C{-1, false, 0.5f}, C{1.3f, true, 1}, C{1.6f, true, 2}}) {
    slider->wholeNumbers = false;
    // Set while whole numbers are off: otherwise 2.2 would round to 2, the result expected of the
    // last case, and SetValue would then find no change and run no event.
    slider->SetValueWithoutNotify(2.2f);  // none of the expected values
    slider->wholeNumbers = c.whole;
    receiver->taken.clear();
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->value, c.value) << c.in;
    ASSERT_EQ(receiver->taken.size(), 1u) << c.in;
    EXPECT_FLOAT_EQ(receiver->taken[0], c.value);
  }
  receiver->taken.clear();
  // Repeats the value the slider already holds, which must stay silent.
  slider->SetValue(slider->value);
  EXPECT_TRUE(receiver->taken.empty()) << "an unchanged value runs no event";
}

TEST_F(Sliders, FillAndHandleFollowTheValue) {
  slider->SetValue(1.0f);  // a quarter of the range
  // The range is 0.5 to 2.5, so 1.0 lies (1.0 - 0.5) / 2 = 0.25 of the way along. On a slider 400
  // wide that makes a fill of 100.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.25f);
  EXPECT_NEAR(fill->rect().width, 100, 0.01f);
}

TEST_F(Sliders, DraggingSetsTheValueUnderThePointer) {
  // The slider spans x 760..1160 on a 1920x1080 screen.
  ASSERT_TRUE(ui.PointerDown(rt, 3, {860, 540}));
  // The pointer is 100 of 400 units along, a quarter, which gives 0.5 + 0.25 * 2 = 1.0. The move
  // to x 1060 is three quarters along and gives 2.0.
  EXPECT_NEAR(slider->value, 1.0f, 1e-4f);
  ui.PointerMove(rt, 3, {1060, 600});  // off its height, still dragging
  EXPECT_NEAR(slider->value, 2.0f, 1e-4f);
  ui.PointerMove(rt, 3, {5000, 540});
  // Far past the right end the value stops at the maximum.
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  ui.PointerUp(rt, 3, {5000, 540});
  // One event for the press and one for each of the two moves. The release at the last position
  // changes nothing and adds none.
  ASSERT_EQ(receiver->taken.size(), 3u);
  EXPECT_NEAR(receiver->taken[1], 2.0f, 1e-4f);
  slider->interactable = false;
  EXPECT_FALSE(ui.PointerDown(rt, 3, {860, 540}));
  // An accepted press at x 860 would have set 1.0, so the unchanged 2.5 shows that the refused one
  // had no effect.
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
}

}  // namespace
}  // namespace lf::test
