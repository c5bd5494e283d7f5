#include <cmath>
#include <functional>

#include "UiTestSupport.h"

namespace lf::test {
namespace {

struct ScreenCase {
  const char* name;
  float width, height;
  float scale;  // pixels per canvas unit, with the default match of 0.5
};

std::ostream& operator<<(std::ostream& o, const ScreenCase& c) { return o << c.name; }

// Reference 1920x1080: the scale is the geometric mean of the width and height ratios.
const ScreenCase kScreens[] = {
    {"16x9_720p", 1280, 720, 2.0f / 3.0f},
    {"19_5x9", 2340, 1080, std::sqrt(2340.0f / 1920.0f)},
    {"4x3", 1440, 1080, std::sqrt(1440.0f / 1920.0f)},
};

class RectsAtAspects : public UiTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("HUD");
    Screen(GetParam().width, GetParam().height);
  }
  float k() const { return GetParam().scale; }
  Vec2 units() const { return Vec2(GetParam().width, GetParam().height) / k(); }
  GameObject* canvas = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.05f);
  EXPECT_NEAR(r.y, y, 0.05f);
  EXPECT_NEAR(r.width, w, 0.05f);
  EXPECT_NEAR(r.height, h, 0.05f);
}

TEST_P(RectsAtAspects, TheCanvasScalesWithTheScreen) {
  auto* c = canvas->GetComponent<Canvas>();
  EXPECT_NEAR(c->scaleFactor(), k(), 1e-4f);
  EXPECT_NEAR(c->size().x, units().x, 0.05f);
  EXPECT_NEAR(c->size().y, units().y, 0.05f);
  ExpectRect(canvas->GetComponent<RectTransform>()->rect(), 0, 0, units().x, units().y);
}

TEST_P(RectsAtAspects, CornerAnchoredElementsKeepTheirMargins) {
  // Top-right corner, 20 units in from both edges.
  auto* corner = MakeRect(canvas, "Pause", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}})->GetComponent<RectTransform>();
  ExpectRect(corner->rect(), units().x - 220, units().y - 120, 200, 100);
  ExpectRect(corner->ScreenRect(), GetParam().width - 220 * k(), 20 * k(), 200 * k(), 100 * k());
  // Bottom-left, pivot in the middle.
  auto* stick = MakeRect(canvas, "Stick", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {250, 250}, {300, 300}})->GetComponent<RectTransform>();
  ExpectRect(stick->rect(), 100, 100, 300, 300);
  ExpectRect(stick->ScreenRect(), 100 * k(), GetParam().height - 400 * k(), 300 * k(), 300 * k());
}

TEST_P(RectsAtAspects, StretchedElementsFollowTheParent) {
  // Full-width bar along the top, 80 high, inset 10 on each side.
  auto* bar = MakeRect(canvas, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 80}})->GetComponent<RectTransform>();
  ExpectRect(bar->rect(), 10, units().y - 80, units().x - 20, 80);
  // A child filling the right half of the bar.
  auto* half =
      MakeRect(&bar->gameObject(), "Half", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->GetComponent<RectTransform>();
  ExpectRect(half->rect(), 10 + (units().x - 20) / 2, units().y - 80, (units().x - 20) / 2, 80);
}

TEST_P(RectsAtAspects, SetWidthKeepsTheHeightAndAnchors) {
  auto* bar = MakeRect(canvas, "Stamina", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {500, 30}})->GetComponent<RectTransform>();
  bar->SetWidth(123);
  EXPECT_FLOAT_EQ(bar->width(), 123);
  ExpectRect(bar->rect(), 40, units().y / 2 - 15, 123, 30);
  // With stretched anchors the width still comes out as asked.
  auto* wide = MakeRect(canvas, "Wide", {{0.25f, 0}, {0.75f, 1}, {0, 0.5f}, {0, 0}, {0, 0}})->GetComponent<RectTransform>();
  wide->SetWidth(300);
  EXPECT_NEAR(wide->width(), 300, 0.01f);
  EXPECT_NEAR(wide->rect().height, units().y, 0.05f);
  EXPECT_NEAR(wide->rect().x, units().x * 0.25f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RectsAtAspects, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, MatchWidthOrHeightPicksWhatStaysFixed) {
  GameObject* o = MakeCanvas("C");
  auto* c = o->GetComponent<Canvas>();
  Screen(2340, 1080);
  c->matchWidthOrHeight = 1;
  EXPECT_NEAR(c->size().y, 1080, 0.01f);
  c->matchWidthOrHeight = 0;
  EXPECT_NEAR(c->size().x, 1920, 0.01f);
}

TEST_F(UiTest, ScaleShrinksTheSubtreeAboutEachPivot) {
  GameObject* canvas = MakeCanvas("C");
  Screen(1920, 1080);
  GameObject* panel = MakeRect(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  GameObject* icon = MakeRect(panel, "Icon", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  // The panel (760..1160 x 440..640) shrinks to 860..1060 x 490..590 about its centre.
  ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 860, 490, 200, 100);
  // The icon sits in the panel's bottom-left corner and shrinks with it.
  ExpectRect(icon->GetComponent<RectTransform>()->ScreenRect(), 860, 540, 50, 50);
  // rect() stays the unscaled layout.
  EXPECT_FLOAT_EQ(icon->GetComponent<RectTransform>()->rect().width, 100);
}

// Rectangles are kept between queries: every kind of change that moves an
// element must still show at once, through any number of levels. Canvas
// 1920x1080 at scale 1; the icon sits in a row along the bottom of a
// stretched panel, and a second panel waits in the middle.
struct KeptTree {
  GameObject *canvas, *panel, *row, *icon, *middle;
};

TEST_F(UiTest, EveryChangeOnOrAboveAKeptRectangleShowsAtOnce) {
  using Change = std::function<void(KeptTree&)>;
  auto R = [](GameObject* o) { return o->GetComponent<RectTransform>(); };
  const struct {
    const char* label;
    Change change;
    GameObject* KeptTree::*element;  // the one whose rectangle is checked
    Rect expected;
  } cases[] = {
      {"nothing changed", [](KeptTree&) {}, &KeptTree::icon, {115, 65, 50, 50}},
      {"its own position", [&](KeptTree& t) { R(t.icon)->anchoredPosition = {25, 5}; }, &KeptTree::icon,
       {135, 65, 50, 50}},
      {"its own size", [&](KeptTree& t) { R(t.icon)->sizeDelta = {80, 20}; }, &KeptTree::icon,
       {115, 65, 80, 20}},
      {"its own anchors", [&](KeptTree& t) { R(t.icon)->anchorMax = {1, 0}; }, &KeptTree::icon,
       {115, 65, 1750, 50}},
      {"its own pivot", [&](KeptTree& t) { R(t.icon)->pivot = {1, 1}; }, &KeptTree::icon, {65, 15, 50, 50}},
      {"the size two levels up", [&](KeptTree& t) { R(t.panel)->sizeDelta = {-400, -100}; },
       &KeptTree::icon, {215, 65, 50, 50}},
      {"the position two levels up", [&](KeptTree& t) { R(t.panel)->anchoredPosition = {30, 0}; },
       &KeptTree::icon, {145, 65, 50, 50}},
      {"the parent animated", [&](KeptTree& t) { R(t.row)->SetAnimated("position", {0, 40, 0, 0}); },
       &KeptTree::icon, {115, 95, 50, 50}},
      {"the parent moved to another panel", [](KeptTree& t) { t.row->SetParent(t.middle, false); },
       &KeptTree::icon, {775, 455, 50, 50}},
      {"the parent's layout removed",
       [&](KeptTree& t) {
         rt.Destroy(R(t.row));
         rt.Frame(0.016f);
       },
       &KeptTree::icon, {5, 5, 50, 50}},
      {"the screen's shape", [this](KeptTree&) { Screen(1920, 540); }, &KeptTree::middle,
       {1357.645f - 200, 381.838f - 100, 400, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Screen(1920, 1080);
    KeptTree t;
    t.canvas = MakeCanvas(c.label);
    t.panel = MakeRect(t.canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}});
    t.row = MakeRect(t.panel, "Row", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 100}});
    t.icon = MakeRect(t.row, "Icon", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}});
    t.middle = MakeRect(t.canvas, "Middle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    for (GameObject* o : {t.panel, t.row, t.icon, t.middle}) R(o)->ScreenRect();  // resolved once before
    c.change(t);
    RectTransform* checked = R(t.*c.element);
    ExpectRect(checked->rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The screen rectangle follows too (y down from the top of the screen).
    const float k = checked->canvas()->scaleFactor(), screenH = checked->canvas()->screenSize().y;
    ExpectRect(checked->ScreenRect(), c.expected.x * k, screenH - (c.expected.y + c.expected.height) * k,
               c.expected.width * k, c.expected.height * k);
    rt.Destroy(t.canvas);
    rt.Frame(0.016f);
  }
}

TEST_F(UiTest, ACanvasPutUnderAnotherIsLaidOutInIt) {
  GameObject* outer = MakeCanvas("Outer");
  GameObject* inner = MakeCanvas("Inner");
  Screen(1920, 1080);
  auto* innerRect = inner->GetComponent<RectTransform>();
  innerRect->sizeDelta = {300, 200};
  GameObject* child = MakeRect(inner, "Child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* childRect = child->GetComponent<RectTransform>();
  ExpectRect(childRect->rect(), 0, 0, 1920, 1080);  // a root canvas covers the screen
  EXPECT_TRUE(inner->GetComponent<Canvas>()->isRoot());

  inner->SetParent(outer, false);
  EXPECT_FALSE(inner->GetComponent<Canvas>()->isRoot());
  EXPECT_EQ(childRect->canvas(), outer->GetComponent<Canvas>());
  ExpectRect(childRect->rect(), 810, 440, 300, 200);  // now placed by its own fields in the outer canvas
}

TEST_F(UiTest, ElementsOutsideACanvasHaveNoArea) {
  GameObject* loose = rt.CreateObject("Loose");
  auto* r = loose->AddComponent<RectTransform>();
  EXPECT_EQ(r->canvas(), nullptr);
  EXPECT_FLOAT_EQ(r->parentRect().width, 0);
  EXPECT_FLOAT_EQ(r->rect().width, 100);  // only its own size
}

}  // namespace
}  // namespace lf::test
