#pragma once
// The rich-text markup of text labels, parsed into runs of equal style:
//   <size=N>..</size>  <color=name|#RRGGBB|#RRGGBBAA>..</color>  <b>..</b>
// Tags nest. A tag that is unknown, malformed or closes nothing open is
// kept as plain text, so a typo shows on screen instead of breaking it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

struct TextRun {
  std::string text;  // may hold '\n'
  float size = 0;
  Color color{1, 1, 1, 1};
  bool bold = false;
};

struct TextStyle {
  float size = 32;
  Color color{1, 1, 1, 1};
  bool bold = false;
};

// Runs in reading order; neighbouring runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base);
// The text without markup, as ParseRichText would show it.
std::string StripRichText(std::string_view markup);
// "red", "Gray", "#FFDD23", "#FFDD2380"; nullopt for anything else.
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace lf::platform
