#include <gtest/gtest.h>

#include <vector>

#include "autopilot/GoalBackOff.h"

namespace lf::test {
namespace {

// Tries at goal A (and at goal B) cut short at the given times, with a half
// life of 40 s and cuts within 1 s of each other counted once; then what
// each goal weighs at `asked`.
struct BackOffCase {
  const char* name;
  std::vector<double> cutsA, cutsB;
  double asked;
  float weightA, weightB;
};

std::ostream& operator<<(std::ostream& os, const BackOffCase& c) { return os << c.name; }

class BackOff : public ::testing::TestWithParam<BackOffCase> {};

TEST_P(BackOff, BuildsUpWithEachTryAndFades) {
  const BackOffCase& c = GetParam();
  const int a = 0, b = 0;  // two goals, known by address
  GoalBackOff backOff(40, 1);
  for (double t : c.cutsA) backOff.CutShort(&a, t);
  for (double t : c.cutsB) backOff.CutShort(&b, t);
  EXPECT_NEAR(backOff.Weight(&a, c.asked), c.weightA, 1e-3f);
  EXPECT_NEAR(backOff.Weight(&b, c.asked), c.weightB, 1e-3f);
}

const BackOffCase kBackOffCases[] = {
    {"NeverCutShortWeighsNothing", {}, {}, 100, 0, 0},
    {"OneTryWeighsOneAtOnce", {10}, {}, 10, 1, 0},
    {"OneTryHalvesInAHalfLife", {10}, {}, 50, 0.5f, 0},
    {"AndIsAQuarterAfterTwo", {10}, {}, 90, 0.25f, 0},
    {"ThreeTriesInARowBuildUp", {0, 5, 10}, {}, 10, 1 + 0.917004f + 0.840896f, 0},
    {"CutsWithinASecondAreOneTry", {0, 0.3, 0.8}, {}, 0.8, 0.986233f, 0},
    {"ACutASecondLaterIsAnotherTry", {0, 1}, {}, 1, 1.982821f, 0},
    {"EachGoalKeepsItsOwnTally", {0, 5}, {20}, 20, 0.707107f + 0.771105f, 1},
    {"AskedBeforeTheCutItWeighsWhatItWasGiven", {30}, {}, 20, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Tallies, BackOff, ::testing::ValuesIn(kBackOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
