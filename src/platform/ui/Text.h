#pragma once
// A text label. Rich-text tags (RichText.h) style parts of it; lines break
// at "\n" and wrap at word boundaries within the element's rectangle.
#include <string>

#include "platform/ui/Graphic.h"

namespace lf::platform {

// Where the text block sits in its rectangle.
enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
  LF_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 36;                        // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;  // 0..8 in scene files
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  // Shrinks the size (down to minFontSize) until the text fits the rectangle.
  bool bestFit = false;
  int minFontSize = 10;
  float lineSpacing = 1;

  void Reflect(Fields& f) override;

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
};

}  // namespace lf::platform
