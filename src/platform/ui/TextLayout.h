#pragma once
// Breaks styled runs into lines: at "\n", and at spaces when a word would
// pass the wrapping width (a word longer than a whole line is cut between
// characters). Pieces of different sizes on a line share its baseline.
// Pure layout over a measuring function, so it runs without GL or fonts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/ui/RichText.h"

namespace lf::platform {

struct TextMeasurer {
  // Advance width of `text` (one line) at `size`.
  std::function<float(std::string_view text, float size, bool bold)> width;
  std::function<TextMetrics(float size, bool bold)> metrics;
};

struct LaidPiece {
  std::string text;
  float size = 0;
  Color color{1, 1, 1, 1};
  bool bold = false;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct LaidLine {
  std::vector<LaidPiece> pieces;
  float top = 0;       // from the top of the block, y down
  float baseline = 0;  // from the line's top
  float width = 0;
  float height = 0;
};

struct LaidText {
  std::vector<LaidLine> lines;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
};

class TextLayout {
 public:
  // `maxWidth` <= 0 or `wrap` false: lines break only at "\n". `emptySize`
  // is the size of lines that hold no piece.
  static LaidText Build(const std::vector<TextRun>& runs, const TextMeasurer& measure, float maxWidth, bool wrap,
                        float lineSpacing, float emptySize);
};

}  // namespace lf::platform
