#pragma once
// A text label. Rich-text tags (RichText.h) style parts of it; lines break
// at "\n" and wrap at word boundaries within the element's rectangle.
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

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

  // The text laid out for a box of `box` (same units as the sizes after
  // `scale`, which turns canvas units into the units wanted: pixels when
  // drawing, 1 for canvas units). Shrunk to fit when bestFit is on.
  LaidText Arrange(float scale, Vec2 box) const;
  // Where the laid-out block's top-left corner sits in `box` (y down).
  Vec2 BlockOffset(const LaidText& laid, Vec2 box) const;
  // Horizontal offset of a line in the box.
  float LineOffset(const LaidLine& line, float boxWidth) const;

 private:
  // The size bestFit found for the last request.
  struct FitCache {
    std::string text;
    Vec2 box{-1, -1};
    float scale = 0;
    int fontSize = 0, minFontSize = 0;
    bool wrap = false;
    float lineSpacing = 0;
    bool bold = false, richText = false;
    int size = 0;
  };
  mutable FitCache fit_;
};

}  // namespace lf::platform
