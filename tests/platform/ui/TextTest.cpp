// Text labels laid out in their rectangles with the UI's fonts (no GL).
#include "UiTestSupport.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

// No canvas is made here: the tests hand the scale and the box to Arrange themselves.
Text* Label(Runtime& rt, const std::string& text, int size) {
  auto* t = rt.CreateObject("Label")->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  return t;
}

TEST(TextArrange, AlignmentPlacesTheBlockAndEachLine) {
  Runtime rt;
  Text* t = Label(rt, "ab\nabcdef", 40);
  const Vec2 box{400, 300};
  struct C {
    TextAlignment a;
    float blockY;   // 0 top, 0.5 middle, 1 bottom (of the free height)
    float lineX;    // same for the free width of the first line
  };
  const LaidText laid = t->Arrange(1, box);
  ASSERT_EQ(laid.lines.size(), 2u);
  // Free space is the box less what is laid out in it, and an alignment takes a fraction of it.
  // The first line is the shorter one, so its offset must come from its own width and not from the
  // block's.
  const float freeY = box.y - laid.height, freeX = box.x - laid.lines[0].width;
  for (const C& c : {C{TextAlignment::UpperLeft, 0, 0}, C{TextAlignment::MiddleCenter, 0.5f, 0.5f},
                     C{TextAlignment::LowerRight, 1, 1}, C{TextAlignment::UpperCenter, 0, 0.5f},
                     C{TextAlignment::MiddleRight, 0.5f, 1}}) {
    // One layout serves all five cases, because the offsets are worked out from the alignment at
    // the time of the call.
    t->alignment = c.a;
    EXPECT_NEAR(t->BlockOffset(laid, box).y, freeY * c.blockY, 0.01f) << int(c.a);
    EXPECT_NEAR(t->LineOffset(laid.lines[0], box.x), freeX * c.lineX, 0.01f) << int(c.a);
  }
}

TEST(TextArrange, SizesFollowTheCanvasScaleAndTags) {
  Runtime rt;
  Text* t = Label(rt, "a<size=80>b</size>", 40);
  const LaidText laid = t->Arrange(0.5f, {1000, 1000});
  ASSERT_EQ(laid.lines.size(), 1u);
  ASSERT_EQ(laid.lines[0].pieces.size(), 2u);
  // The canvas scale applies to the label's size and to the tag's size alike: 40 * 0.5 = 20 and 80
  // * 0.5 = 40.
  EXPECT_FLOAT_EQ(laid.lines[0].pieces[0].size, 20);
  EXPECT_FLOAT_EQ(laid.lines[0].pieces[1].size, 40);
  // With rich text off, the tags stay in the text as ordinary characters.
  t->richText = false;
  EXPECT_EQ(t->Arrange(1, {1000, 1000}).lines[0].pieces[0].text, "a<size=80>b</size>");
}

TEST(TextArrange, ColouredPartsFadeWithTheLabel) {
  Runtime rt;
  Text* t = Label(rt, "x<color=red>y</color>", 40);
  t->SetColor({1, 1, 1, 0.5f});
  const LaidText laid = t->Arrange(1, {1000, 1000});
  ASSERT_EQ(laid.lines[0].pieces.size(), 2u);
  // The tag replaces the label's white but not its fade: opaque red under a label alpha of 0.5
  // comes out at 0.5.
  EXPECT_FLOAT_EQ(laid.lines[0].pieces[1].color.a, 0.5f);
  EXPECT_FLOAT_EQ(laid.lines[0].pieces[1].color.r, 1);
}

TEST(TextArrange, BestFitShrinksUntilTheTextFits) {
  Runtime rt;
  Text* t = Label(rt, "Collect the cash without being seen by the guards of the bank", 80);
  const Vec2 box{300, 120};
  // Shows that size 80 overflows the box; otherwise the checks below would pass without any
  // shrinking.
  EXPECT_GT(t->Arrange(1, box).height, box.y) << "too big without best fit";
  t->bestFit = true;
  t->minFontSize = 12;
  const LaidText fit = t->Arrange(1, box);
  EXPECT_LE(fit.height, box.y + 0.5f);
  const float size = fit.lines[0].pieces[0].size;
  EXPECT_LT(size, 80);
  EXPECT_GE(size, 12);
  EXPECT_GT(size, 12) << "no smaller than needed here";
  // Never below the smallest size, even when it still does not fit.
  t->minFontSize = 40;
  // A box 20 high cannot hold a line of size 40, so the search has to stop at the minimum and let
  // the text overflow.
  EXPECT_GE(t->Arrange(1, {50, 20}).lines[0].pieces[0].size, 40 - 0.01f);
}

}  // namespace
}  // namespace lf::test
