/*
 * Checks the geometry and draw calls that a UI batch collects on the CPU, with no GL context.
 * Quads and radial fills append plain triangles to one vertex list, while the calls cut that list
 * into runs of equal texture and clip. The radial tests measure the result by area, by centroid
 * and by the angles of the first and last rim points. Positions have y pointing down.
 */
#include "platform/render/UiBatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

namespace lf::platform {
namespace {

// Sums the triangles, three vertices each. The absolute value makes winding irrelevant, and
// overlapping triangles count twice.
float Area(const UiBatch& b) {
  float area = 0;
  const auto& v = b.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
    area += std::abs(e1.x * e2.y - e1.y * e2.x) / 2;
  }
  return area;
}

// The mean of the vertices, not of the area: shared corners weigh in once per triangle. Good
// enough to tell a side. The batch must not be empty.
Vec2 Centroid(const UiBatch& b) {
  Vec2 sum(0);
  for (const UiVertex& v : b.vertices()) sum += v.position;
  return sum / float(b.vertices().size());
}

TEST(UiBatch, QuadsSharingATextureShareADrawCall) {
  UiBatch b;
  b.AddQuad(3, {0, 0, 10, 10}, {}, Color(1));
  b.AddQuad(3, {20, 0, 10, 10}, {}, Color(1));
  b.AddQuad(4, {40, 0, 10, 10}, {}, Color(1));
  b.AddQuad(3, {60, 0, 10, 10}, {}, Color(1));
  // Joining the last quad to the first call would draw it before the quad of texture 4. Each quad
  // is 6 vertices, so the first call holds 12 and all four make 24.
  ASSERT_EQ(b.calls().size(), 3u);  // order is kept: 3, 4, 3
  EXPECT_EQ(b.calls()[0].count, 12);
  EXPECT_EQ(b.calls()[1].first, 12);
  EXPECT_EQ(b.calls()[2].texture, 3);
  EXPECT_EQ(b.vertices().size(), 24u);
}

TEST(UiBatch, QuadCornersCarryTheirUvs) {
  UiBatch b;
  b.AddQuad(0, {10, 20, 30, 40}, {0.25f, 0.5f, 0.75f, 1.0f}, Color(1, 0, 0, 1));
  for (const UiVertex& v : b.vertices()) {
    // The position is x, y, width, height, but the uvs are two corners: the right edge, x = 40,
    // gives fx = 1 and u = 0.75.
    const float fx = (v.position.x - 10) / 30, fy = (v.position.y - 20) / 40;
    EXPECT_FLOAT_EQ(v.uv.x, 0.25f + 0.5f * fx);
    EXPECT_FLOAT_EQ(v.uv.y, 0.5f + 0.5f * fy);
    EXPECT_EQ(v.colour, Color(1, 0, 0, 1));
  }
  EXPECT_FLOAT_EQ(Area(b), 30 * 40);
}

TEST(UiBatch, InvisibleQuadsAddNothing) {
  UiBatch b;
  // Zero width, zero alpha and zero fill each drop the shape before any vertex or call is made.
  b.AddQuad(0, {0, 0, 0, 10}, {}, Color(1));
  b.AddQuad(0, {0, 0, 10, 10}, {}, Color(1, 1, 1, 0));
  b.AddRadial(0, {0, 0, 10, 10}, {}, Color(1), 0);
  EXPECT_TRUE(b.empty());
}

TEST(UiBatch, AClipStartsANewDrawCall) {
  UiBatch b;
  // All three quads share a texture, so only the change of clip can split them.
  const Rect clip{5, 5, 20, 20};
  b.AddQuad(0, {0, 0, 10, 10}, {}, Color(1));
  b.SetClip(&clip);
  b.AddQuad(0, {0, 0, 10, 10}, {}, Color(1));
  b.SetClip(nullptr);
  b.AddQuad(0, {0, 0, 10, 10}, {}, Color(1));
  ASSERT_EQ(b.calls().size(), 3u);
  EXPECT_FALSE(b.calls()[0].clipped);
  EXPECT_TRUE(b.calls()[1].clipped);
  EXPECT_EQ(b.calls()[1].clip.width, 20);
  EXPECT_FALSE(b.calls()[2].clipped);
}

struct RadialCase {
  float fill;
  float start;
  bool clockwise;
  Vec2 centroidSide;  // sign of the covered part's centroid from the centre (0 = centred)
  // Found by GoogleTest through the argument's type, to print a failing case readably.
  friend void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.fill << " from " << c.start << (c.clockwise ? " clockwise" : " anticlockwise");
  }
};

class RadialFill : public testing::TestWithParam<RadialCase> {};

// Whole eighths of a turn end on a corner or an edge's middle, where the
// covered area is exactly that fraction of the quad.
TEST_P(RadialFill, CoversItsFractionOnTheRightSide) {
  const RadialCase c = GetParam();
  UiBatch b;
  // Twice as wide as high, to show that angles are taken in the quad stretched to a square. An
  // eighth of a turn ends at the corner, covering 40 * 20 / 2 = 400 of 3200; a true 45 degrees
  // would cover only 200.
  const Rect r{100, 200, 80, 40};
  b.AddRadial(0, r, {}, Color(1), c.fill, c.start, c.clockwise);
  EXPECT_NEAR(Area(b), c.fill * r.width * r.height, 0.01f * r.width * r.height);
  const Vec2 offset = Centroid(b) - Vec2(r.x + r.width / 2, r.y + r.height / 2);
  // An axis marked 0 is not checked.
  for (int i = 0; i < 2; ++i) {
    if (c.centroidSide[i] > 0) {
      EXPECT_GT(offset[i], 1.0f) << "axis " << i;
    } else if (c.centroidSide[i] < 0) {
      EXPECT_LT(offset[i], -1.0f) << "axis " << i;
    }
  }
  // The rim follows the quad's edges; the slack only absorbs rounding.
  for (const UiVertex& v : b.vertices()) {
    EXPECT_GE(v.position.x, r.x - 1e-3f);
    EXPECT_LE(v.position.x, r.x + r.width + 1e-3f);
    EXPECT_GE(v.position.y, r.y - 1e-3f);
    EXPECT_LE(v.position.y, r.y + r.height + 1e-3f);
  }
}

// The start angle is measured from the top in the direction of the sweep, so 45 anticlockwise is
// the top-left corner. From there 0.625 of a turn passes both bottom corners and ends at the
// middle of the right edge, which puts the centroid below the centre.
INSTANTIATE_TEST_SUITE_P(
    Gauge, RadialFill,
    testing::Values(RadialCase{0.25f, 0, true, {1, -1}},      // top-right quarter (y points down)
                    RadialCase{0.25f, 0, false, {-1, -1}},    // top-left quarter
                    RadialCase{0.5f, 0, true, {1, 0}},        // right half
                    RadialCase{0.5f, 90, true, {0, 1}},       // from the right: bottom half
                    RadialCase{0.125f, 0, true, {1, -1}},     // stops exactly at a corner
                    RadialCase{0.625f, 45, false, {0, 1}},    // crosses two corners
                    RadialCase{0.875f, 0, true, {0, 0}},
                    RadialCase{1.0f, 0, true, {0, 0}}));

// The gauge advances by angle: its leading edge points at start + fill turns.
TEST(UiBatch, RadialSweepEndsAtItsAngle) {
  struct Case {
    float fill, start;
    bool clockwise;
  };
  for (Case c : {Case{0.1f, 0, true}, Case{0.3f, 30, true}, Case{0.6f, 30, false}, Case{0.95f, 200, true},
                 Case{0.45f, -90, false}}) {
    UiBatch b;
    b.AddRadial(0, {0, 0, 100, 100}, {}, Color(1), c.fill, c.start, c.clockwise);
    ASSERT_FALSE(b.empty());
    // Relies on the vertex order: the centre first, then rim points along the sweep, with the
    // final one last.
    const Vec2 first = b.vertices()[1].position - Vec2(50), last = b.vertices().back().position - Vec2(50);
    auto angle = [&](Vec2 d) {
      // Zero at the top and growing with the sweep; x is mirrored for anticlockwise. Adding 720
      // keeps fmod's result from being negative.
      float a = glm::degrees(std::atan2(c.clockwise ? d.x : -d.x, -d.y));
      return std::fmod(a + 720.0f, 360.0f);
    };
    // Compares around the circle: 200 + 342 = 542 matches 182, and a start of -90 matches 270.
    auto near = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 0.01f; };
    EXPECT_TRUE(near(angle(first), c.start)) << c.fill << " from " << c.start << ": starts at " << angle(first);
    EXPECT_TRUE(near(angle(last), c.start + 360 * c.fill))
        << c.fill << " from " << c.start << ": ends at " << angle(last);
  }
}

TEST(UiBatch, RadialFillIsClampedToAFullTurn) {
  UiBatch b;
  b.AddRadial(0, {0, 0, 10, 10}, {}, Color(1), 7.0f);
  // Area counts overlaps, so turns laid over each other would add up to more than 100.
  EXPECT_FLOAT_EQ(Area(b), 100);
}

}  // namespace
}  // namespace lf::platform
