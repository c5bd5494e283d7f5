#include <gtest/gtest.h>

#include "AutopilotRun.h"

namespace lf::test {
namespace {

// Every level is played headless by the autopilot, with a fixed seed so a
// failure plays the same again: the patient one must win within its budget
// of game time, the careless one, where guards are on duty, must be caught.
struct ProofCase {
  const char* name;
  int mode;
  int progression;
  const char* style;
  AutopilotReport::Result expected;
  float budgetSeconds;  // of game time
  uint64_t seed;
};

std::ostream& operator<<(std::ostream& os, const ProofCase& c) { return os << c.name; }

using R = AutopilotReport::Result;

class LevelsProven : public ::testing::TestWithParam<ProofCase> {};

TEST_P(LevelsProven, TheAutopilotEndsTheLevelAsExpected) {
  const ProofCase& c = GetParam();
  const AutopilotRun run = AutopilotRun::Play(c.mode, c.progression, c.style, c.seed, c.budgetSeconds);
  const AutopilotReport& r = run.report;
  SCOPED_TRACE(r.Line());
  EXPECT_EQ(run.exitCode, 0) << "the run did not reach the end screen within " << c.budgetSeconds << " s";
  EXPECT_EQ(AutopilotReport::ResultName(r.result), std::string(AutopilotReport::ResultName(c.expected)));
  EXPECT_LE(r.gameTime, c.budgetSeconds);
  EXPECT_EQ(run.reportText, r.Line() + "\n") << "the report file holds the run's one line";
  if (c.expected == R::Won) {
    EXPECT_GE(r.cash, r.target);
    EXPECT_GT(r.target, 0);
    EXPECT_LT(r.hitsTaken, 3);
  } else {
    EXPECT_EQ(r.hitsTaken, 3) << "a loss is the third hit";
    EXPECT_GE(r.timesSeen, 1);
    EXPECT_LT(r.cash, r.target);
  }
}

// Mode 1 the flat, 2 the jewellery shop, 3 the bank; progressions 1 Easy to 4 Expert.
const ProofCase kCases[] = {
    {"FlatEasyPatient", 1, 1, "patient", R::Won, 180, 1},
    {"FlatMediumPatient", 1, 2, "patient", R::Won, 180, 1},
    {"FlatMediumCareless", 1, 2, "careless", R::Lost, 120, 1},
    {"FlatHardPatient", 1, 3, "patient", R::Won, 400, 2},
    {"FlatHardCareless", 1, 3, "careless", R::Lost, 120, 1},
    {"FlatExpertCareless", 1, 4, "careless", R::Lost, 120, 1},
    {"JewelleryShopEasyPatient", 2, 1, "patient", R::Won, 180, 1},
    {"JewelleryShopMediumPatient", 2, 2, "patient", R::Won, 180, 1},
    {"JewelleryShopHardPatient", 2, 3, "patient", R::Won, 180, 1},
    {"JewelleryShopEasyCareless", 2, 1, "careless", R::Lost, 120, 1},
    {"JewelleryShopMediumCareless", 2, 2, "careless", R::Lost, 120, 1},
    {"JewelleryShopHardCareless", 2, 3, "careless", R::Lost, 120, 1},
    {"JewelleryShopExpertCareless", 2, 4, "careless", R::Lost, 120, 1},
    {"BankEasyPatient", 3, 1, "patient", R::Won, 180, 1},
    {"BankEasyCareless", 3, 1, "careless", R::Lost, 120, 1},
    {"BankMediumPatient", 3, 2, "patient", R::Won, 180, 2},
    {"BankMediumCareless", 3, 2, "careless", R::Lost, 120, 1},
    {"BankHardCareless", 3, 3, "careless", R::Lost, 120, 1},
    {"BankExpertCareless", 3, 4, "careless", R::Lost, 120, 1},
};

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelsProven, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProofCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
