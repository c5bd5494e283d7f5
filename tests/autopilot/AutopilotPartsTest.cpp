/*
 * Checks three separate parts of the autopilot without running a game: the geometry of a camera's
 * watched floor, the text line of a report, and the parsing of the autopilot launch flags. The
 * tests share no state and can run in any order. Each compares plain return values or error text.
 */
#include <gtest/gtest.h>

#include "app/runtime/LaunchOptions.h"
#include "autopilot/AutopilotReport.h"
#include "autopilot/LevelSurvey.h"

namespace lf::test {
namespace {

using platform::Vec2;

// A camera's watched floor from (0, 0) to (2, 1); the careful way keeps
// `margin` off it.
TEST(WatchedFloorTest, SegmentsThatPassWithinTheMarginCross) {
  const WatchedFloor w{{0, 0}, {2, 1}};
  // The margin widens the rectangle on its sides. A segment 0.5 below it misses at margin 0 and
  // crosses at 0.6, while one ending 0.5 short misses at 0.4. The diagonal across the corner
  // enters at (1.8, 0) and leaves at (2, 0.25).
  struct Case {
    const char* what;
    Vec2 a, b;
    float margin;
    bool crosses;
  } cases[] = {
      {"straight through", {-1, 0.5f}, {3, 0.5f}, 0, true},
      {"starting inside", {1, 0.5f}, {1, 5}, 0, true},
      {"passing below", {-1, -0.5f}, {3, -0.5f}, 0, false},
      {"passing below, within the margin", {-1, -0.5f}, {3, -0.5f}, 0.6f, true},
      {"ending short of it", {-3, 0.5f}, {-0.5f, 0.5f}, 0.4f, false},
      {"a diagonal past the corner", {2.5f, -1}, {3.5f, 0.5f}, 0.2f, false},
      {"a diagonal across the corner", {1, -1}, {3, 1.5f}, 0, true},
      {"a point-long segment inside", {1, 0.5f}, {1, 0.5f}, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(w.Crosses(c.a, c.b, c.margin), c.crosses) << c.what;
  EXPECT_TRUE(w.Contains({1.9f, 0.9f}, 0));
  // The point lies 0.3 beyond the right edge: outside with a margin of 0.2, inside with 0.4.
  EXPECT_FALSE(w.Contains({2.3f, 0.5f}, 0.2f));
  EXPECT_TRUE(w.Contains({2.3f, 0.5f}, 0.4f));
}

TEST(AutopilotReportTest, OneLineOfNamedValues) {
  AutopilotReport r;
  r.style = "patient";
  r.mode = 3;
  r.progression = 2;
  r.level = "Bank Medium";
  r.result = AutopilotReport::Result::Won;
  r.gameTime = 83.456;
  r.pickups = 7;
  r.timesSeen = 1;
  r.hitsTaken = 2;
  r.cash = 745;
  r.target = 700;
  // The whole line is compared, so order and spacing count. Time is rounded to two places, 83.456
  // to 83.46, and no note appears while none is set.
  EXPECT_EQ(r.Line(),
            "autopilot style=patient mode=3 progression=2 level=\"Bank Medium\" result=won time=83.46 pickups=7 seen=1 "
            "hits=2 cash=745/700");
  r.result = AutopilotReport::Result::Unfinished;
  r.note = "out of frames";
  EXPECT_NE(r.Line().find("result=unfinished"), std::string::npos);
  EXPECT_NE(r.Line().find(" note=\"out of frames\""), std::string::npos);
}

TEST(AutopilotOptionsTest, TheFlagsAndWhatTheyCannotGoWith) {
  std::string error;
  // The style may be left out: a bare --autopilot means patient, whether it comes last or another
  // flag follows it.
  auto patient = app::ParseLaunchOptions({"--headless", "--mode", "2", "--progression", "3", "--autopilot"}, error);
  ASSERT_TRUE(patient) << error;
  EXPECT_EQ(patient->autopilot, "patient");
  EXPECT_EQ(*patient->frames, app::kAutopilotFrameBudget) << "a bot's headless run is bounded by its budget";
  auto careless = app::ParseLaunchOptions(
      {"--mode", "1", "--autopilot", "careless", "--autopilot-report", "r.txt", "--frames", "50"}, error);
  ASSERT_TRUE(careless) << error;
  EXPECT_EQ(careless->autopilot, "careless");
  EXPECT_EQ(careless->autopilotReport, "r.txt");
  // A frame count given by hand is kept as it is.
  EXPECT_EQ(*careless->frames, 50);

  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  } cases[] = {
      {{"--autopilot"}, "--autopilot needs --mode"},
      {{"--mode", "1", "--autopilot", "reckless"}, "--autopilot expects \"patient\" or \"careless\", got \"reckless\""},
      {{"--mode", "1", "--autopilot", "--script", "s.json"}, "cannot be combined with --script"},
      {{"--mode", "1", "--autopilot-report", "r.txt"}, "--autopilot-report needs --autopilot"},
      {{"--mode", "1", "--autopilot", "--autopilot-report"}, "--autopilot-report needs a value"},
  };
  for (const Case& c : cases) {
    // Cleared so that a message from the case before cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(app::ParseLaunchOptions(c.args, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lf::test
