/*
 * Turns a label's text and style into positioned lines and works out where they sit in the label's
 * box. Arrange parses the text into styled runs, scales them and hands them to TextLayout; with
 * bestFit it also searches for a size and remembers it in fit_. BlockOffset and LineOffset then
 * place the result by alignment.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiFonts.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Text)

void Text::Reflect(Fields& f) {
  LF_FIELD(f, text);
  LF_FIELD(f, fontSize);
  ReflectGraphic(f);
  LF_FIELD(f, alignment);
  LF_FIELD(f, bold);
  LF_FIELD(f, richText);
  LF_FIELD(f, wrap);
  LF_FIELD(f, bestFit);
  LF_FIELD(f, minFontSize);
  LF_FIELD(f, lineSpacing);
}

namespace {
// Column and Row rely on the enum's order, three columns per row: MiddleRight is 5, so column 2,
// row 1.
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }
}  // namespace

LaidText Text::Arrange(float scale, Vec2 box) const {
  const TextStyle base{float(std::max(fontSize, 1)), color, bold};
  std::vector<TextRun> runs =
      richText ? ParseRichText(text, base) : std::vector<TextRun>{TextRun{text, base.size, base.color, base.bold}};
  // Parts in the label's own colour already carry its alpha; multiplying again would turn 0.5 into
  // 0.25.
  for (auto& r : runs)
    if (r.color != color) r.color.a *= color.a;  // fading the label fades its coloured parts
  auto build = [&](float factor) {
    std::vector<TextRun> sized = runs;
    for (auto& r : sized) r.size *= scale * factor;
    return TextLayout::Build(sized, UiFonts::Measurer(), box.x, wrap, lineSpacing, base.size * scale * factor);
  };
  if (!bestFit || fontSize <= 1) return build(1);
  // When wrapping, Build already keeps to box.x, so only the height decides.
  auto fits = [&](const LaidText& t) { return t.height <= box.y + 0.5f && (wrap || t.width <= box.x + 0.5f); };
  auto factorOf = [&](int size) { return float(size) / float(fontSize); };
  // The same request as the last frame's needs no new search.
  const bool same = fit_.text == text && fit_.box == box && fit_.scale == scale && fit_.fontSize == fontSize &&
                    fit_.minFontSize == minFontSize && fit_.wrap == wrap && fit_.lineSpacing == lineSpacing &&
                    fit_.bold == bold && fit_.richText == richText;
  // Colour is not part of the key: it cannot change the size, and the lines are rebuilt with the
  // current one.
  if (same) return build(factorOf(fit_.size));
  // The largest whole size from minFontSize up that fits.
  int lo = std::clamp(minFontSize, 1, fontSize), hi = fontSize;
  LaidText best = build(factorOf(hi));
  if (!fits(best)) {
    best = build(factorOf(lo));
    // hi is known not to fit. With sizes 10 to 36 where 25 is the largest fit, mid goes 23, 29,
    // 26, 24, 25. If nothing fits, the smallest size stays.
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      LaidText t = build(factorOf(mid));
      if (fits(t)) {
        lo = mid;
        best = std::move(t);
      } else {
        hi = mid;
      }
    }
    hi = lo;
  }
  fit_ = FitCache{text, box, scale, fontSize, minFontSize, wrap, lineSpacing, bold, richText, hi};
  return best;
}

Vec2 Text::BlockOffset(const LaidText& laid, Vec2 box) const {
  // Negative when the text is too tall: centred text then spills out equally above and below.
  const float free = box.y - laid.height;
  const int row = Row(alignment);
  return {0, row == 0 ? 0 : row == 1 ? free * 0.5f : free};
}

float Text::LineOffset(const LaidLine& line, float boxWidth) const {
  const float free = boxWidth - line.width;
  const int col = Column(alignment);
  return col == 0 ? 0 : col == 1 ? free * 0.5f : free;
}

}  // namespace lf::platform
