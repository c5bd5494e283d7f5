#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiFonts.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Text)

void Text::Reflect(Fields& f) {
  f.field("text", text);
  f.field("fontSize", fontSize);
  ReflectGraphic(f);
  f.field("alignment", alignment);
  f.field("bold", bold);
  f.field("richText", richText);
  f.field("wrap", wrap);
  f.field("bestFit", bestFit);
  f.field("minFontSize", minFontSize);
  f.field("lineSpacing", lineSpacing);
}

namespace {
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }
}  // namespace

LaidText Text::Arrange(float scale, Vec2 box) const {
  const TextStyle base{float(std::max(fontSize, 1)), color, bold};
  std::vector<TextRun> runs =
      richText ? ParseRichText(text, base) : std::vector<TextRun>{TextRun{text, base.size, base.color, base.bold}};
  for (auto& r : runs)
    if (r.color != color) r.color.a *= color.a;  // fading the label fades its coloured parts
  auto build = [&](float factor) {
    std::vector<TextRun> sized = runs;
    for (auto& r : sized) r.size *= scale * factor;
    return TextLayout::Build(sized, UiFonts::Measurer(), box.x, wrap, lineSpacing, base.size * scale * factor);
  };
  LaidText laid = build(1);
  if (!bestFit || fontSize <= 0) return laid;
  // Shrink towards the smallest size in a few steps; each try measures anew.
  const float smallest = std::clamp(float(minFontSize) / float(fontSize), 0.05f, 1.0f);
  float factor = 1;
  for (int i = 0; i < 8 && factor > smallest; ++i) {
    const bool fits = laid.height <= box.y + 0.5f && (wrap || laid.width <= box.x + 0.5f);
    if (fits) break;
    float guess = factor * std::min(laid.height > 0 ? box.y / laid.height : 1.0f,
                                    !wrap && laid.width > 0 ? box.x / laid.width : 1.0f);
    guess = std::min(guess, factor * 0.95f);
    factor = std::max(guess, smallest);
    laid = build(factor);
  }
  return laid;
}

Vec2 Text::BlockOffset(const LaidText& laid, Vec2 box) const {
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
