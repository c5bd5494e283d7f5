/*
 * Feeds markup strings to the rich text parser and compares the styled runs that come back with
 * tables of expected ones. Parsing starts from a base style of size 40, white and not bold, which
 * is what text outside the tags should keep. Markup the parser does not accept is expected back as
 * literal text, not as an error. Further tests check the colour parser by itself and the function
 * that strips the tags.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace lf::platform {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// One run as it should come out: a stretch of text with a single size, colour and weight.
struct Expected {
  std::string text;
  float size;
  Color color;
  bool bold;
};

struct Case {
  const char* name;
  std::string markup;
  std::vector<Expected> runs;
};

// Lets GoogleTest print a case by its name in its messages instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class RichTextCases : public testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoStyledRuns) {
  const Case& c = GetParam();
  const auto runs = ParseRichText(c.markup, TextStyle{40, kWhite, false});
  // Has to be an ASSERT: the loop indexes both lists by the same number, so unequal lengths would
  // read past the end of one.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, c.runs[i].text);
    EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
    // The tolerance is smaller than one 8-bit step (1 / 255 is about 0.0039), so a hex channel
    // that is off by one level still fails.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 0.002f) << "channel " << k;
    EXPECT_EQ(runs[i].bold, c.runs[i].bold);
  }
}

// The named yellow is not pure (1, 1, 0).
const Color kYellow{1, 0.92f, 0.016f, 1};
const Color kOrange{1, 0.647f, 0, 1};
const Color kTally{1, 0xDD / 255.0f, 0x23 / 255.0f, 1};

// A closing tag ends the latest open tag of its own kind, whatever was opened in between: in
// "<b><color=red>x</b>y</color>z" the y is no longer bold but still red. An opening tag that is
// rejected opens nothing, so its closing tag is text as well, and "<size=big>x</size>" comes back
// as one run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    testing::Values(
        Case{"plain", "Hello", {{"Hello", 40, kWhite, false}}},
        Case{"empty", "", {}},
        Case{"size", "a<size=110>B</size>c", {{"a", 40, kWhite, false}, {"B", 110, kWhite, false}, {"c", 40, kWhite, false}}},
        Case{"named colour", "<color=red>x</color>", {{"x", 40, kRed, false}}},
        Case{"names ignore case", "<COLOR=Red>x</Color>", {{"x", 40, kRed, false}}},
        Case{"hex", "0 / <color=#FFDD23>2500</color>", {{"0 / ", 40, kWhite, false}, {"2500", 40, kTally, false}}},
        Case{"hex with alpha", "<color=#0000FF80>x</color>", {{"x", 40, Color(0, 0, 1, 128 / 255.0f), false}}},
        Case{"quoted value", "<color=\"red\">x</color>", {{"x", 40, kRed, false}}},
        Case{"bold", "<b>B</b> n", {{"B", 40, kWhite, true}, {" n", 40, kWhite, false}}},
        Case{"nested", "<color=red>a<color=blue>b</color>c</color>",
             {{"a", 40, kRed, false}, {"b", 40, kBlue, false}, {"c", 40, kRed, false}}},
        Case{"nested kinds", "<size=60><b><color=blue>x</color></b>y</size>",
             {{"x", 60, kBlue, true}, {"y", 60, kWhite, false}}},
        Case{"closing out of order closes the latest of its kind", "<b><color=red>x</b>y</color>z",
             {{"x", 40, kRed, true}, {"y", 40, kRed, false}, {"z", 40, kWhite, false}}},
        Case{"unclosed runs to the end", "<color=red>rest", {{"rest", 40, kRed, false}}},
        Case{"line breaks stay in runs", "a\n<b>b\nc</b>", {{"a\n", 40, kWhite, false}, {"b\nc", 40, kWhite, true}}},
        Case{"unknown tag is text", "<i>x</i>", {{"<i>x</i>", 40, kWhite, false}}},
        Case{"unknown colour is text", "<color=nocolour>x</color>", {{"<color=nocolour>x</color>", 40, kWhite, false}}},
        Case{"bad hex is text", "<color=#12345>x", {{"<color=#12345>x", 40, kWhite, false}}},
        Case{"bad size is text", "<size=big>x</size>", {{"<size=big>x</size>", 40, kWhite, false}}},
        Case{"negative size is text", "<size=-3>x", {{"<size=-3>x", 40, kWhite, false}}},
        Case{"stray closing tag is text", "</b>x", {{"</b>x", 40, kWhite, false}}},
        Case{"comparison signs are text", "1 < 2 > 0", {{"1 < 2 > 0", 40, kWhite, false}}},
        Case{"unterminated tag is text", "<size=20", {{"<size=20", 40, kWhite, false}}},
        Case{"a '<' before a real tag", "a<<b>c</b>", {{"a<", 40, kWhite, false}, {"c", 40, kWhite, true}}},
        Case{"closing tag with a value is text", "<b>x</b=1>", {{"x</b=1>", 40, kWhite, true}}},
        Case{"instruction text",
             "<size=110>Difficulty <color=yellow>Easy</color></size>\n\nInteract With <color=orange>Highlighted</color> Objects.",
             {{"Difficulty ", 110, kWhite, false},
              {"Easy", 110, kYellow, false},
              {"\n\nInteract With ", 40, kWhite, false},
              {"Highlighted", 40, kOrange, false},
              {" Objects.", 40, kWhite, false}}}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string n;
      // GoogleTest does not accept spaces or punctuation in these names, so "named colour" becomes
      // "named_colour". The cast is needed because isalnum is undefined for negative char values.
      // Two case names must not become equal this way, as test names have to be unique.
      for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(RichText, ColourNames) {
  struct C {
    const char* name;
    Color color;
  };
  // Names and # forms go through the same function. Six digits give alpha 1; eight carry it in the
  // last pair, so 40 is 64 / 255, about 0.25. Hex letters may be in either case.
  for (const C& c : {C{"white", {1, 1, 1, 1}}, C{"black", {0, 0, 0, 1}}, C{"red", {1, 0, 0, 1}},
                     C{"green", {0, 1, 0, 1}}, C{"blue", {0, 0, 1, 1}}, C{"yellow", kYellow},
                     C{"orange", kOrange}, C{"grey", {0.5f, 0.5f, 0.5f, 1}}, C{"gray", {0.5f, 0.5f, 0.5f, 1}},
                     C{"cyan", {0, 1, 1, 1}}, C{"magenta", {1, 0, 1, 1}}, C{"#00FF00", {0, 1, 0, 1}},
                     C{"#00ff0040", {0, 1, 0, 64 / 255.0f}}}) {
    auto parsed = ParseColorName(c.name);
    // Stops before the optional is dereferenced, which would be undefined if it were empty.
    ASSERT_TRUE(parsed.has_value()) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR((*parsed)[k], c.color[k], 0.002f) << c.name;
  }
  // Five, seven or ten digits are refused, as are characters outside hex. "reddish" shows that the
  // whole name must match, not just its start.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "reddish", "#00FF00FF00"})
    EXPECT_FALSE(ParseColorName(bad).has_value()) << bad;
}

TEST(RichText, StrippedTextKeepsWhatIsNotMarkup) {
  EXPECT_EQ(StripRichText("<size=110>Do not get <color=red>Caught</color></size>"), "Do not get Caught");
  // The colour tags go, but <x> is no known tag and stays in the text.
  EXPECT_EQ(StripRichText("<color=#00FF00>$2500</color> <x>"), "$2500 <x>");
}

}  // namespace
}  // namespace lf::platform
