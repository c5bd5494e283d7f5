#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/physics/BoundsGrid.h"

namespace lf::test {
namespace {

using platform::BoundsGrid;
using platform::Vec3;

struct Box {
  Vec3 min, max;
};

std::vector<uint32_t> Sorted(std::vector<uint32_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<uint32_t> Query(BoundsGrid& grid, const Box& b) {
  std::vector<uint32_t> out;
  grid.Query(b.min, b.max, out);
  return out;
}

// Each case lists boxes 0, 1, 2, ... and one search, and which boxes it
// must find (each exactly once).
struct FindCase {
  const char* name;
  std::vector<Box> boxes;
  Box search;
  std::vector<uint32_t> found;
};

class GridFinds : public ::testing::TestWithParam<FindCase> {};

TEST_P(GridFinds, ExactlyTheBoxesThatMeetTheSearch) {
  const FindCase& c = GetParam();
  BoundsGrid grid(2);
  for (size_t i = 0; i < c.boxes.size(); ++i) grid.Set(uint32_t(i), c.boxes[i].min, c.boxes[i].max);
  const std::vector<uint32_t> found = Query(grid, c.search);
  EXPECT_EQ(Sorted(found), c.found);
  EXPECT_EQ(found.size(), c.found.size()) << "a box was reported twice";
}

const Box kSmall{{0.5f, 0, 0.5f}, {1, 1, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridFinds,
    ::testing::Values(
        FindCase{"SameCell", {kSmall, {{1.2f, 0, 1.2f}, {1.5f, 1, 1.5f}}}, {{0.9f, 0, 0.9f}, {1.1f, 1, 1.1f}}, {0}},
        FindCase{"ApartInOneCellOnlyByHeight", {kSmall, {{0.5f, 3, 0.5f}, {1, 4, 1}}}, {{0, 0, 0}, {1, 1, 1}}, {0}},
        // Boxes that share a face meet, also where the face is a cell border.
        FindCase{"TouchingOnACellBorder", {{{-1, 0, 0}, {0, 1, 1}}, {{2, 0, 0}, {3, 1, 1}}}, {{0, 0, 0}, {2, 1, 1}}, {0, 1}},
        FindCase{"BelowZeroCellsRoundDown", {{{-3.5f, 0, -0.5f}, {-2.5f, 1, -0.1f}}}, {{-2.9f, 0, -0.3f}, {-2.8f, 1, -0.2f}}, {0}},
        FindCase{"SpanningManyCellsFoundOnce", {{{-3, 0, -3}, {3, 1, 3}}}, {{-3, 0, -3}, {3, 1, 3}}, {0}},
        // A floor covers too many cells to be listed in each: searched always.
        FindCase{"WideFloor", {{{-100, -1, -100}, {100, 0, 100}}, kSmall}, {{40, 0, 40}, {41, 1, 41}}, {0}},
        FindCase{"WideFloorMissedByHeight", {{{-100, -1, -100}, {100, 0, 100}}}, {{40, 0.5f, 40}, {41, 1, 41}}, {}},
        // A search wider than the whole table looks at every box.
        FindCase{"SearchOverEverything", {kSmall, {{50, 0, 50}, {51, 1, 51}}, {{-60, 0, 8}, {-59, 1, 9}}},
                 {{-1000, -1000, -1000}, {1000, 1000, 1000}}, {0, 1, 2}},
        // The cells cover what the boxes need, up to a bound; beyond it a
        // box is searched always.
        FindCase{"FarApart", {kSmall, {{600, 0, 600}, {601, 1, 601}}, {{-600, 0, 590}, {-599, 1, 591}}},
                 {{600.5f, 0, 600.5f}, {700, 1, 700}}, {1}},
        FindCase{"TooFarApartForTheCells", {kSmall, {{3000, 0, 3000}, {3001, 1, 3001}}, {{2999, 0, 3000}, {2999.5f, 1, 3001}}},
                 {{2999.2f, 0, 3000.5f}, {3000.5f, 1, 3000.6f}}, {1, 2}},
        FindCase{"FarAway", {{{1e9f, 0, 1e9f}, {1e9f + 1, 1, 1e9f + 1}}, kSmall}, {{1e9f, 0, 1e9f}, {1e9f, 1, 1e9f}}, {0}},
        // Broken extents are kept searchable rather than dropped.
        FindCase{"InfiniteExtents",
                 {{{-std::numeric_limits<float>::infinity(), 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1}}},
                 {{5, 0, 0.5f}, {6, 1, 0.6f}}, {0}},
        FindCase{"NothingNear", {kSmall}, {{10, 0, 10}, {11, 1, 11}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundsGrid, MovedAndRemovedBoxesAreFoundWhereTheyAreNow) {
  BoundsGrid grid(2);
  grid.Set(0, {0, 0, 0}, {1, 1, 1});
  grid.Set(1, {0, 0, 0}, {1, 1, 1});
  grid.Set(0, {10, 0, 10}, {11, 1, 11});  // moved cells away
  EXPECT_EQ(Query(grid, {{0, 0, 0}, {1, 1, 1}}), (std::vector<uint32_t>{1}));
  EXPECT_EQ(Query(grid, {{10, 0, 10}, {10.5f, 1, 10.5f}}), (std::vector<uint32_t>{0}));
  grid.Set(1, {0.2f, 0, 0.2f}, {0.4f, 1, 0.4f});  // moved within its cell: new extents count
  EXPECT_TRUE(Query(grid, {{0.6f, 0, 0.6f}, {1, 1, 1}}).empty());
  grid.Set(1, {-500, 0, -500}, {500, 1, 500});  // grown wide
  EXPECT_EQ(Query(grid, {{10, 0, 10}, {10.5f, 1, 10.5f}}).size(), 2u);
  grid.Set(1, {0, 0, 0}, {1, 1, 1});  // and small again
  EXPECT_EQ(grid.wideCount(), 0u);
  EXPECT_EQ(Query(grid, {{10, 0, 10}, {10.5f, 1, 10.5f}}), (std::vector<uint32_t>{0}));
  grid.Remove(0);
  grid.Remove(0);  // twice is harmless
  grid.Remove(42);  // never listed
  EXPECT_FALSE(grid.Contains(0));
  EXPECT_TRUE(Query(grid, {{10, 0, 10}, {10.5f, 1, 10.5f}}).empty());
  EXPECT_EQ(grid.size(), 1u);
}

// Many boxes set, moved, grown and removed at random: every search agrees
// with a plain comparison against every box.
TEST(BoundsGrid, AgreesWithAPlainSearchThroughRandomChanges) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-40, 40), size(0, 3), height(-2, 4);
  std::uniform_int_distribution<int> pick(0, 199), action(0, 9);
  BoundsGrid grid(2);
  std::vector<Box> boxes(200);
  std::vector<bool> listed(200, false);
  auto random = [&] {
    const Vec3 lo(at(rng), height(rng), at(rng));
    // Now and then a wall or floor that spans many cells.
    const float w = action(rng) == 0 ? 60.0f : size(rng);
    return Box{lo, lo + Vec3(w, size(rng), size(rng))};
  };
  for (int round = 0; round < 3000; ++round) {
    const uint32_t id = uint32_t(pick(rng));
    if (action(rng) < 2) {
      grid.Remove(id);
      listed[id] = false;
    } else {
      boxes[id] = random();
      grid.Set(id, boxes[id].min, boxes[id].max);
      listed[id] = true;
    }
    const Box s = random();
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      if (listed[i] && b.min.x <= s.max.x && s.min.x <= b.max.x && b.min.y <= s.max.y && s.min.y <= b.max.y &&
          b.min.z <= s.max.z && s.min.z <= b.max.z)
        expected.push_back(i);
    }
    const std::vector<uint32_t> found = Query(grid, s);
    ASSERT_EQ(found.size(), expected.size()) << "round " << round;
    ASSERT_EQ(Sorted(found), expected) << "round " << round;
  }
  EXPECT_EQ(grid.size(), size_t(std::count(listed.begin(), listed.end(), true)));
}

}  // namespace
}  // namespace lf::test
