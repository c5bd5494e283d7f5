#include "platform/core/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace lf::platform {
namespace {

// A pacer on a clock that only moves when a frame works or the pacer sleeps.
struct FakeTime {
  double now = 0;
  std::vector<double> sleeps;
  FramePacer pacer{[this] { return now; }, [this](double s) {
                     sleeps.push_back(s);
                     now += s;
                   }};
};

struct Case {
  const char* name;
  double rate;
  std::vector<double> work;    // seconds each frame takes before FrameDone
  std::vector<double> sleeps;  // what the pacer waits, in order
};

TEST(FramePacer, SleepsUntilTheNextFrameIsDue) {
  const double i = 1.0 / 60;
  const Case cases[] = {
      {"uncapped: never sleeps", 0, {0.001, 0.001, 0.001}, {}},
      {"quick frames wait out their interval", 60, {0.005, 0.005, 0.005, 0.005}, {i - 0.005, i - 0.005, i - 0.005}},
      // The slow frame ends 8 ms late: the next one takes up the slack.
      {"one slow frame is made up by the next", 60, {0.002, 0.002, 0.025, 0.002}, {i - 0.002, 2 * i - 0.027}},
      {"far behind: counting starts afresh", 60, {0.002, 0.002, 0.1, 0.002}, {i - 0.002, i - 0.002}},
      {"a cap of 30", 30, {0.001, 0.001, 0.001}, {1.0 / 30 - 0.001, 1.0 / 30 - 0.001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTime t;
    t.pacer.SetRate(c.rate);
    for (double w : c.work) {
      t.now += w;
      t.pacer.FrameDone();
    }
    ASSERT_EQ(t.sleeps.size(), c.sleeps.size());
    for (size_t k = 0; k < c.sleeps.size(); ++k) EXPECT_NEAR(t.sleeps[k], c.sleeps[k], 1e-9) << "sleep " << k;
  }
}

TEST(FramePacer, ChangingTheRateStartsTheCountAgain) {
  FakeTime t;
  t.pacer.SetRate(60);
  t.pacer.FrameDone();
  t.now += 1.0;  // a long pause (a loading screen)
  t.pacer.SetRate(30);
  t.pacer.FrameDone();
  EXPECT_TRUE(t.sleeps.empty()) << "the first frame at a new rate does not wait";
  t.now += 0.001;
  t.pacer.FrameDone();
  ASSERT_EQ(t.sleeps.size(), 1u);
  EXPECT_NEAR(t.sleeps[0], 1.0 / 30 - 0.001, 1e-9);
  EXPECT_DOUBLE_EQ(t.pacer.rate(), 30);
  t.pacer.SetRate(-5);
  EXPECT_DOUBLE_EQ(t.pacer.rate(), 0) << "a negative rate means uncapped";
}

}  // namespace
}  // namespace lf::platform
