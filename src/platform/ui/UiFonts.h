#pragma once
// The fonts of the UI (DejaVu Sans, regular and bold), loaded once on
// first use and shared. Measuring needs no GL.
#include "platform/ui/TextLayout.h"

namespace lf::platform {

class Font;

class UiFonts {
 public:
  // Null when the font file cannot be loaded (said once in the error log).
  static const Font* Get(bool bold);
  // Measures with the fonts, or with a fixed estimate when they are missing
  // so that layout still works.
  static const TextMeasurer& Measurer();
};

}  // namespace lf::platform
