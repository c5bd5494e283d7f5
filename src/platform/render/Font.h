#pragma once
// A TrueType font baked into glyph atlases on demand, one per whole pixel
// size. Pixel sizes are em sizes (as a UI's font size), so a line is a bit
// taller than the size. Covers ASCII and Latin-1; other characters draw as
// '?'. Measuring needs no GL, so layout works headless too.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct BakedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas, pixels
  float left = 0, top = 0;               // from the pen on the baseline to the top-left corner
  float advance = 0;
};

// One pixel size: an 8-bit coverage image and where each glyph sits in it.
struct GlyphAtlas {
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
  std::vector<BakedGlyph> glyphs;  // by Font::GlyphSlot
  TextMetrics metrics;
};

// A glyph placed on screen by Font::Layout.
struct GlyphQuad {
  Rect screen;
  UvRect uv;
  size_t byteOffset = 0;  // of its character in the laid-out text
};

class Font {
 public:
  ~Font();
  // Null with `error` naming the file when it cannot be read or parsed.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  // DejaVu Sans from the system's fonts, regular or bold.
  static const char* DefaultPath(bool bold = false);

  const std::string& path() const { return path_; }
  // Unique over the program's life (texture caches key on it).
  uint64_t serial() const { return serial_; }

  TextMetrics Metrics(float pixelSize) const;
  // Width of the widest line and height of all lines; '\n' breaks lines.
  TextSize Measure(std::string_view utf8, float pixelSize) const;
  // Places each visible glyph with the top of the first line at `topLeft`;
  // returns the pen position after the last character (x) on its line's top (y).
  Vec2 Layout(std::string_view utf8, float pixelSize, Vec2 topLeft,
              const std::function<void(const GlyphQuad&)>& emit) const;

  // The atlas of the rounded size (1..kMaxPixelSize), baked on first use.
  const GlyphAtlas& Atlas(float pixelSize) const;
  static constexpr int kMaxPixelSize = 256;

  // Index of a code point in the atlas' glyph table (fallback '?').
  static int GlyphSlot(uint32_t codepoint);

 private:
  Font() = default;
  GlyphAtlas Bake(int pixelSize) const;
  float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
  static int RoundedSize(float pixelSize);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  uint64_t serial_ = 0;
  mutable std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace lf::platform
