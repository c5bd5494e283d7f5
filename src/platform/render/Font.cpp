/*
 * Turns UTF-8 text into positioned, textured glyph rectangles with stb_truetype. Load reads and
 * parses the font; Layout then decodes the text, gets the atlas of the rounded size from Atlas,
 * which calls Bake on a miss, and walks a pen along each line. Measure runs the same walk without
 * output, so measured and drawn widths agree. The atlas cache is filled from const methods without
 * a lock.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/TextFile.h"

namespace lf::platform {

namespace {

// The baked character ranges: printable ASCII and printable Latin-1.
constexpr uint32_t kAsciiFirst = 32, kAsciiCount = 95;
// Latin-1 slots follow the ASCII ones, 95 + 96 = 191 in all; Bake and GlyphSlot both depend on
// this order.
constexpr uint32_t kLatinFirst = 160, kLatinCount = 96;
constexpr int kSlotCount = int(kAsciiCount + kLatinCount);
constexpr int kMaxAtlasSide = 4096;

// Starts at 1, so 0 stays the mark of a font that Load has not finished.
std::atomic<uint64_t> nextSerial{1};

// Decodes one UTF-8 sequence at `i` and moves past it; malformed bytes read
// as U+FFFD one at a time.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(s[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // The lead byte's top bits give the number of continuation bytes: 110 means 1, 1110 means 2,
  // 11110 means 3. A stray continuation byte gives -1.
  const int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits, then appends six per continuation byte: C3 A9 gives 3,
  // then 3 * 64 + 41 = 233.
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

struct Font::Impl {
  // `info` points into these bytes, so they must not change or move once it is initialised.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font::~Font() = default;

const char* Font::DefaultPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  // In one read: a font file is most of a megabyte, too much to copy byte by byte at launch.
  std::string bytes, why;
  if (!ReadTextFile(path, bytes, why)) {
    if (error) *error = "cannot open font " + path + " (" + why + ")";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  auto& data = font->impl_->data;
  data.assign(bytes.begin(), bytes.end());
  int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data.data(), offset)) {
    if (error) *error = "not a TrueType font: " + path;
    return nullptr;
  }
  font->path_ = path;
  font->serial_ = nextSerial++;
  return font;
}

// Code point 233 lands in slot 95 + 233 - 160 = 168; a control character gets slot 31, that of
// '?'.
int Font::GlyphSlot(uint32_t codepoint) {
  if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount) return int(codepoint - kAsciiFirst);
  if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount)
    return int(kAsciiCount + codepoint - kLatinFirst);
  return int('?' - kAsciiFirst);
}

int Font::RoundedSize(float pixelSize) {
  // 12.5 becomes 13, 0.3 becomes 1 and 300 becomes 256; Layout scales the baked glyphs to make up
  // the difference.
  return std::clamp(int(std::lround(pixelSize)), 1, kMaxPixelSize);
}

TextMetrics Font::Metrics(float pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, std::max(pixelSize, 0.0f));
  return {ascent * scale, -descent * scale, (ascent - descent + gap) * scale};
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
  return scale * float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)));
}

GlyphAtlas Font::Bake(int pixelSize) const {
  GlyphAtlas atlas;
  atlas.pixelSize = pixelSize;
  atlas.metrics = Metrics(float(pixelSize));
  std::vector<stbtt_packedchar> packed(kSlotCount);
  stbtt_pack_range ranges[2] = {};
  for (int r = 0; r < 2; ++r) {
    // The macro marks this as an em size; a plain number would mean the height from ascent to
    // descent, and the glyphs would not match Metrics and Kerning.
    ranges[r].font_size = STBTT_POINT_SIZE(float(pixelSize));
    ranges[r].first_unicode_codepoint_in_range = int(r == 0 ? kAsciiFirst : kLatinFirst);
    ranges[r].num_chars = int(r == 0 ? kAsciiCount : kLatinCount);
    ranges[r].chardata_for_range = packed.data() + (r == 0 ? 0 : kAsciiCount);
  }
  // Grow the page until everything fits.
  for (int w = 256, h = 256; w <= kMaxAtlasSide; (w <= h ? w : h) *= 2) {
    // The shorter side doubles, width first: 256x256, 512x256, 512x512, up to 4096x4096. Each try
    // starts from a blank page.
    atlas.coverage.assign(size_t(w) * h, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas.coverage.data(), w, h, 0, 1, nullptr)) break;
    int ok = stbtt_PackFontRanges(&pack, impl_->data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (ok) {
      atlas.width = w;
      atlas.height = h;
      break;
    }
  }
  if (atlas.width == 0) atlas.coverage.clear();  // leaves the glyphs empty rather than wrong
  atlas.glyphs.resize(kSlotCount);
  for (int i = 0; i < kSlotCount && atlas.width > 0; ++i) {
    const stbtt_packedchar& p = packed[i];
    atlas.glyphs[i] = {float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff, p.xadvance};
  }
  return atlas;
}

const GlyphAtlas& Font::Atlas(float pixelSize) const {
  int size = RoundedSize(pixelSize);
  auto& slot = atlases_[size];
  // Each atlas has its own allocation, so references handed out stay valid while further sizes are
  // baked.
  if (!slot) slot = std::make_unique<GlyphAtlas>(Bake(size));
  return *slot;
}

Vec2 Font::Layout(std::string_view utf8, float pixelSize, Vec2 topLeft,
                  const std::function<void(const GlyphQuad&)>& emit) const {
  if (pixelSize <= 0) return topLeft;
  const GlyphAtlas& atlas = Atlas(pixelSize);
  const float scale = pixelSize / float(atlas.pixelSize);
  const bool snap = scale == 1.0f;  // crisp glyphs at their baked size
  const TextMetrics m = Metrics(pixelSize);
  Vec2 pen = topLeft;
  uint32_t previous = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t at = i;
    uint32_t cp = NextCodepoint(utf8, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      pen = {topLeft.x, pen.y + m.lineHeight};
      previous = 0;
      continue;
    }
    if (cp == '\t') cp = ' ';
    if (previous) pen.x += Kerning(previous, cp, atlas.pixelSize) * scale;
    previous = cp;
    const BakedGlyph& g = atlas.glyphs[GlyphSlot(cp)];
    // A space has no area but still advances the pen; the test also keeps an atlas of width 0 from
    // reaching the divisions below.
    if (g.x1 > g.x0 && emit) {
      float x = pen.x + g.left * scale, y = pen.y + m.ascent + g.top * scale;
      // Rounds the quad alone: the pen keeps its fractions, so rounding errors do not add up along
      // a line.
      if (snap) x = std::round(x), y = std::round(y);
      GlyphQuad q;
      q.screen = {x, y, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
      q.uv = {g.x0 / atlas.width, g.y0 / atlas.height, g.x1 / atlas.width, g.y1 / atlas.height};
      q.byteOffset = at;
      emit(q);
    }
    pen.x += g.advance * scale;
  }
  return pen;
}

TextSize Font::Measure(std::string_view utf8, float pixelSize) const {
  if (utf8.empty() || pixelSize <= 0) return {};
  TextSize size;
  const float lineHeight = Metrics(pixelSize).lineHeight;
  size_t start = 0;
  while (true) {
    // Layout returns only the last line's pen, so each line is laid out alone to find the widest.
    // A trailing '\n' opens one more line: "ab\n" is two lines high.
    size_t end = utf8.find('\n', start);
    std::string_view line = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    size.width = std::max(size.width, Layout(line, pixelSize, {0, 0}, nullptr).x);
    size.height += lineHeight;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return size;
}

}  // namespace lf::platform
