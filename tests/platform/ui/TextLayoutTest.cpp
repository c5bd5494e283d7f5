/*
 * Checks how TextLayout::Build breaks runs of text into lines and places them, with a measurer of
 * fixed widths so that each expected number can be worked out by hand. Plain turns a string into a
 * single white run, Build lays it out, and Lines joins the pieces of each line back into strings
 * to compare. The parameterised cases cover where lines break, and the separate tests cover
 * stacking, mixed sizes, words split over runs and empty input.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

namespace lf::platform {
namespace {

// Every character is half the size wide; bold ones a full size.
const TextMeasurer kMono{
    [](std::string_view text, float size, bool bold) { return float(text.size()) * size * (bold ? 1.0f : 0.5f); },
    [](float size, bool) { return TextMetrics{size * 0.8f, size * 0.2f, size * 1.25f}; }};

std::vector<TextRun> Plain(const std::string& text, float size = 10) { return {TextRun{text, size, {1, 1, 1, 1}, false}}; }

// Joining the pieces makes the comparison independent of how many pieces a line was cut into.
std::vector<std::string> Lines(const LaidText& t) {
  std::vector<std::string> out;
  for (const auto& l : t.lines) {
    std::string s;
    for (const auto& p : l.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

struct WrapCase {
  std::string text;
  float width;
  bool wrap;
  std::vector<std::string> lines;
};

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereExpected) {
  const WrapCase& c = GetParam();
  const LaidText t = TextLayout::Build(Plain(c.text), kMono, c.width, c.wrap, 1, 10);
  EXPECT_EQ(Lines(t), c.lines) << c.text;
  for (const auto& l : t.lines)
    if (c.wrap && c.width > 0) {
      // The limit holds only when wrapping is on and the width is positive, as a width of 0 turns
      // wrapping off. The 0.01 allows for float rounding.
      EXPECT_LE(l.width, c.width + 0.01f);
    }
}

// Characters are 5 units wide, so a width of 50 holds ten.
INSTANTIATE_TEST_SUITE_P(
    Text, Wrapping,
    testing::Values(WrapCase{"short", 50, true, {"short"}},
                    WrapCase{"one two three four", 50, true, {"one two", "three four"}},
                    WrapCase{"exactly ten", 55, true, {"exactly ten"}},
                    WrapCase{"exactly ten", 54, true, {"exactly", "ten"}},
                    WrapCase{"0123456789", 50, true, {"0123456789"}},
                    WrapCase{"a\nb\n\nc", 50, true, {"a", "b", "", "c"}},
                    WrapCase{"trailing    spaces", 50, true, {"trailing", "spaces"}},
                    WrapCase{"  indented", 100, true, {"  indented"}},
                    WrapCase{"abcdefghijklmnopqrstuvwxy", 50, true, {"abcdefghij", "klmnopqrst", "uvwxy"}},
                    WrapCase{"one two three four", 50, false, {"one two three four"}},
                    WrapCase{"no width means no wrap", 0, true, {"no width means no wrap"}}));

TEST(TextLayout, LinesStackByTheirHeight) {
  const LaidText t = TextLayout::Build(Plain("a\nb"), kMono, 0, false, 1, 10);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_FLOAT_EQ(t.lines[0].top, 0);
  // A size of 10 gives a line height of 10 * 1.25 = 12.5. The spacing factor multiplies that step,
  // so 1.5 puts the second line at 18.75.
  EXPECT_FLOAT_EQ(t.lines[1].top, 12.5f);
  EXPECT_FLOAT_EQ(t.height, 25);
  const LaidText spaced = TextLayout::Build(Plain("a\nb"), kMono, 0, false, 1.5f, 10);
  EXPECT_FLOAT_EQ(spaced.lines[1].top, 18.75f);
}

TEST(TextLayout, MixedSizesShareABaselineAndKeepTheirPlaces) {
  std::vector<TextRun> runs{TextRun{"ab", 10, {1, 1, 1, 1}, false}, TextRun{"CD", 40, {1, 0, 0, 1}, false},
                            TextRun{"e", 10, {1, 1, 1, 1}, true}};
  const LaidText t = TextLayout::Build(runs, kMono, 0, false, 1, 10);
  ASSERT_EQ(t.lines.size(), 1u);
  const LaidLine& line = t.lines[0];
  ASSERT_EQ(line.pieces.size(), 3u);
  EXPECT_FLOAT_EQ(line.baseline, 32);  // the big run's ascent
  EXPECT_FLOAT_EQ(line.height, 50);    // its line height
  // "ab" is 2 * 5 = 10 wide and "CD" 2 * 20 = 40, so the third piece starts at 50. The bold "e"
  // adds a full 10, which makes 60.
  EXPECT_FLOAT_EQ(line.pieces[1].x, 10);
  EXPECT_FLOAT_EQ(line.pieces[2].x, 50);
  EXPECT_FLOAT_EQ(line.width, 60);
  EXPECT_EQ(line.pieces[1].color, Color(1, 0, 0, 1));
}

TEST(TextLayout, AWordSplitOverRunsWrapsAsOne) {
  // "$" and "2500" touch: the pair moves to the next line together.
  std::vector<TextRun> runs{TextRun{"Collect $", 10, {1, 1, 1, 1}, false}, TextRun{"2500", 10, {0, 1, 0, 1}, false}};
  // "Collect $" is 45 wide and would fit in 50 by itself, so a break at the run boundary would
  // strand the "$" on the first line.
  const LaidText t = TextLayout::Build(runs, kMono, 50, true, 1, 10);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"Collect", "$2500"}));
  ASSERT_EQ(t.lines[1].pieces.size(), 2u);
  EXPECT_EQ(t.lines[1].pieces[1].color, Color(0, 1, 0, 1));
}

TEST(TextLayout, EmptyTextIsOneEmptyLine) {
  const LaidText t = TextLayout::Build({}, kMono, 100, true, 1, 20);
  ASSERT_EQ(t.lines.size(), 1u);
  // With no runs to measure, the height comes from the last argument: 20 * 1.25 = 25.
  EXPECT_FLOAT_EQ(t.height, 25);
  EXPECT_FLOAT_EQ(t.width, 0);
}

}  // namespace
}  // namespace lf::platform
