/*
 * Checks how a font is loaded, measured, laid out and baked into atlases. The FontTest suite loads
 * the default face once and shares it, with the atlases baked so far, across its tests; the
 * FontLoad tests load their own. Quads gathers what Layout emits, so tests can look at screen
 * places, atlas places and byte offsets, while Measure and Metrics give the sizes that Layout has
 * to agree with.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace lf::platform {
namespace {

class FontTest : public testing::Test {
 protected:
  // release hands the font over to a plain static pointer, so TearDownTestSuite has to delete it.
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::Load(Font::DefaultPath(), &error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() { delete font_; }

  // The glyph quads of `text`, in order.
  static std::vector<GlyphQuad> Quads(std::string_view text, float size, Vec2 at = {0, 0}) {
    std::vector<GlyphQuad> out;
    font_->Layout(text, size, at, [&](const GlyphQuad& q) { out.push_back(q); });
    return out;
  }
  // Compares places in the atlas, so it means something only for quads of the same pixel size:
  // each size has its own atlas.
  static bool SameGlyph(const GlyphQuad& a, const GlyphQuad& b) {
    return a.uv.u0 == b.uv.u0 && a.uv.v0 == b.uv.v0 && a.uv.u1 == b.uv.u1;
  }

  static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST(FontLoad, NamesTheFileThatFails) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;

  // The process id keeps test runs side by side from writing the same file.
  const std::string path = testing::TempDir() + "not_a_font-" + std::to_string(::getpid()) + ".ttf";
  std::ofstream(path) << "this is plain text, not a font";
  error.clear();
  EXPECT_EQ(Font::Load(path, &error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST(FontLoad, BoldIsAnotherFace) {
  auto regular = Font::Load(Font::DefaultPath(false));
  auto bold = Font::Load(Font::DefaultPath(true));
  ASSERT_TRUE(regular && bold);
  EXPECT_NE(regular->serial(), bold->serial());
  EXPECT_GT(bold->Measure("Heist", 40).width, regular->Measure("Heist", 40).width);
}

TEST_F(FontTest, MetricsScaleWithTheSize) {
  const TextMetrics small = font_->Metrics(20), large = font_->Metrics(40);
  EXPECT_GT(small.ascent, 0);
  EXPECT_GT(small.descent, 0);
  EXPECT_GE(small.lineHeight, small.ascent + small.descent);
  EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 1e-3f);
  // An em-sized font has its line a little taller than the size.
  EXPECT_GT(small.lineHeight, 20);
  EXPECT_LT(small.lineHeight, 30);
}

TEST_F(FontTest, MeasuresTheWidestLineAndAllLines) {
  const float size = 32, line = font_->Metrics(size).lineHeight;
  const TextSize one = font_->Measure("Vault", size);
  EXPECT_GT(one.width, 0);
  EXPECT_FLOAT_EQ(one.height, line);
  const TextSize two = font_->Measure("Vault\nVault door", size);
  EXPECT_FLOAT_EQ(two.height, 2 * line);
  EXPECT_FLOAT_EQ(two.width, font_->Measure("Vault door", size).width);
  EXPECT_EQ(font_->Measure("", size).height, 0);
  EXPECT_GT(font_->Measure("WWWW", size).width, font_->Measure("iiii", size).width);
  EXPECT_NEAR(font_->Measure("Vault", 64).width, 2 * one.width, 2.0f);
}

TEST_F(FontTest, LayoutEndsWhereMeasureSays) {
  // With no callback Layout just moves the pen. It returns where the last line ended, so y is the
  // top of that line and x counts from the start given.
  const Vec2 pen = font_->Layout("Cash: $1500", 24, {10, 5}, nullptr);
  EXPECT_NEAR(pen.x - 10, font_->Measure("Cash: $1500", 24).width, 1e-3f);
  EXPECT_EQ(pen.y, 5);
  const Vec2 next = font_->Layout("a\nbc", 24, {10, 5}, nullptr);
  EXPECT_NEAR(next.x - 10, font_->Measure("bc", 24).width, 1e-3f);
  EXPECT_NEAR(next.y, 5 + font_->Metrics(24).lineHeight, 1e-3f);
}

TEST_F(FontTest, GlyphsSitOnTheBaselineInsideTheLine) {
  const float size = 30;
  const TextMetrics m = font_->Metrics(size);
  // The y given to Layout is the top of the line; the baseline lies the ascent below it, here at
  // 50 + m.ascent, with y growing downwards.
  const auto quads = Quads("Hxg", size, {100, 50});
  ASSERT_EQ(quads.size(), 3u);
  // 'H' rests on the baseline, 'g' hangs below it.
  EXPECT_NEAR(quads[0].screen.y + quads[0].screen.height, 50 + m.ascent, 1.5f);
  EXPECT_GT(quads[2].screen.y + quads[2].screen.height, 50 + m.ascent + 2);
  EXPECT_GE(quads[0].screen.x, 100);
  EXPECT_LT(quads[0].screen.x, quads[1].screen.x);
  for (const auto& q : quads) EXPECT_GE(q.screen.y, 50 - 1);
}

TEST_F(FontTest, SpacesAndBreaksEmitNoGlyph) {
  EXPECT_EQ(Quads("a b\nc", 20).size(), 3u);
}

TEST_F(FontTest, CoversLatin1AndFallsBackOutsideIt) {
  const auto question = Quads("?", 24);
  ASSERT_EQ(question.size(), 1u);
  for (const char* latin : {"é", "ß", "£", "©", "Ø"}) {
    const auto q = Quads(latin, 24);
    ASSERT_EQ(q.size(), 1u) << latin;
    EXPECT_FALSE(SameGlyph(q[0], question[0])) << latin << " drew as the fallback";
    EXPECT_EQ(q[0].byteOffset, 0u);
  }
  // Each yields one fallback glyph: characters past Latin-1, a byte that cannot occur in UTF-8,
  // and the lead of a two-byte character with nothing after it.
  for (const char* outside : {"Ж", "€", "\xff", "\xc3"}) {
    const auto q = Quads(outside, 24);
    ASSERT_EQ(q.size(), 1u) << outside;
    EXPECT_TRUE(SameGlyph(q[0], question[0])) << "byte sequence " << outside;
  }
}

TEST_F(FontTest, ByteOffsetsFollowMultiByteCharacters) {
  const auto q = Quads("aéb", 24);
  ASSERT_EQ(q.size(), 3u);
  // The é takes two bytes, so the three characters start at 0, 1 and 3.
  EXPECT_EQ(q[1].byteOffset, 1u);
  EXPECT_EQ(q[2].byteOffset, 3u);
}

TEST_F(FontTest, AtlasesAreBakedPerSizeWithInk) {
  for (float size : {9.0f, 24.0f, 110.0f}) {
    const GlyphAtlas& atlas = font_->Atlas(size);
    EXPECT_EQ(atlas.pixelSize, int(size));
    ASSERT_GT(atlas.width, 0) << size;
    size_t inked = 0;
    // Counts texels more than half covered; a blank or nearly blank atlas falls short of size *
    // size.
    for (uint8_t c : atlas.coverage) inked += c > 128;
    EXPECT_GT(inked, size_t(size * size)) << size;
  }
  // Compares addresses: 24.2 shares the atlas of 24 and has none of its own.
  EXPECT_EQ(&font_->Atlas(24.2f), &font_->Atlas(24));
}

TEST_F(FontTest, SizesBeyondTheLargestAtlasScaleItsGlyphs) {
  // The atlas stops growing at kMaxPixelSize, so twice that size draws its glyphs at scale 2.
  const float big = Font::kMaxPixelSize * 2.0f;
  EXPECT_EQ(font_->Atlas(big).pixelSize, Font::kMaxPixelSize);
  EXPECT_NEAR(font_->Measure("M", big).width, 2 * font_->Measure("M", Font::kMaxPixelSize).width, 1.0f);
  const auto huge = Quads("M", big), base = Quads("M", Font::kMaxPixelSize);
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_NEAR(huge[0].screen.height, 2 * base[0].screen.height, 1.0f);
}

TEST_F(FontTest, NonPositiveSizesDrawNothing) {
  EXPECT_TRUE(Quads("abc", 0).empty());
  EXPECT_TRUE(Quads("abc", -5).empty());
  EXPECT_EQ(font_->Measure("abc", 0).width, 0);
}

}  // namespace
}  // namespace lf::platform
