/*
 * Gives the UI its regular and bold fonts and a text measurer built on them. Get fills one shared
 * slot per weight on the first request, and Measurer's two callbacks go through Get on each call,
 * so measuring can trigger the load and falls back to plain proportions of the size when a weight
 * is missing.
 */
#include "platform/ui/UiFonts.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Font.h"

namespace lf::platform {

namespace {

struct Loaded {
  std::unique_ptr<Font> font;
  bool tried = false;
};

Loaded& Slot(bool bold) {
  static Loaded slots[2];
  return slots[bold ? 1 : 0];
}

size_t CodepointCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

const Font* UiFonts::Get(bool bold) {
  Loaded& slot = Slot(bold);
  if (!slot.tried) {
    // Set before loading, so a failure is neither retried nor logged again.
    slot.tried = true;
    std::string error;
    slot.font = Font::Load(Font::DefaultPath(bold), &error);
    if (!slot.font) Log::Error("ui: no {} font: {}", bold ? "bold" : "regular", error);
  }
  return slot.font.get();
}

const TextMeasurer& UiFonts::Measurer() {
  static const TextMeasurer measurer{
      [](std::string_view text, float size, bool bold) {
        if (const Font* f = Get(bold)) return f->Measure(text, size).width;
        // Ten code points at size 20 come to 10 * 20 * 0.55 = 110 wide.
        return float(CodepointCount(text)) * size * 0.55f;
      },
      [](float size, bool bold) {
        if (const Font* f = Get(bold)) return f->Metrics(size);
        return TextMetrics{size * 0.93f, size * 0.24f, size * 1.17f};
      }};
  return measurer;
}

}  // namespace lf::platform
