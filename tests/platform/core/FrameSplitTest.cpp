// The frame-time split kept for --frame-stats: sums per part, means per
// frame, clock hiccups ignored.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/FrameSplit.h"

namespace lf::platform {
namespace {

// Times go in as seconds and come out as milliseconds per finished frame. For "two frames", logic
// is (0.002 + 0.004) / 2 = 3 ms and the wait 0.010 / 2 = 5 ms. With no frame finished the mean is
// 0, although 4 ms were added.
TEST(FrameSplit, MeansArePerFinishedFrameAndPart) {
  struct Case {
    const char* name;
    std::vector<std::pair<FrameSplit::Part, double>> added;
    long frames;
    double logicMs, glWaitMs;
  };
  const Case cases[] = {
      {"no frame yet", {{FrameSplit::Logic, 0.004}}, 0, 0, 0},
      {"two frames", {{FrameSplit::Logic, 0.002}, {FrameSplit::Logic, 0.004}, {FrameSplit::GlWait, 0.010}}, 2, 3, 5},
      {"a clock that stepped back counts nothing",
       {{FrameSplit::Logic, -0.5}, {FrameSplit::Logic, 0.001}, {FrameSplit::GlWait, std::numeric_limits<double>::quiet_NaN()}},
       1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSplit split;
    // Negative and NaN times must be dropped: in the last case just the 0.001 of logic counts,
    // giving 1 ms.
    for (auto [part, seconds] : c.added) split.Add(part, seconds);
    for (long f = 0; f < c.frames; ++f) split.FrameDone();
    EXPECT_EQ(split.frames(), c.frames);
    EXPECT_NEAR(split.MeanMilliseconds(FrameSplit::Logic), c.logicMs, 1e-9);
    EXPECT_NEAR(split.MeanMilliseconds(FrameSplit::GlWait), c.glWaitMs, 1e-9);
    // Nothing was added to this part, so it must stay at 0 whatever the others hold.
    EXPECT_EQ(split.MeanMilliseconds(FrameSplit::SceneLists), 0);
  }
}

TEST(FrameSplit, TheReportNamesEveryPartWithItsMean) {
  FrameSplit split;
  split.Add(FrameSplit::Logic, 0.001);
  split.Add(FrameSplit::SceneLists, 0.002);
  split.Add(FrameSplit::GlCalls, 0.003);
  split.Add(FrameSplit::GlWait, 0.004);
  split.AddDraws(120, 30, 40, 70);
  // With a single frame, sums and means are equal, so the report shows the numbers as added; the
  // total is 1 + 2 + 3 + 4 = 10 ms.
  split.FrameDone();
  EXPECT_EQ(split.Report(),
            "frame-stats: 1 frames, logic 1.00 ms, scene lists 2.00 ms, GL calls 3.00 ms, GL wait 4.00 ms, total "
            "10.00 ms; mesh draws 120 in 30 batches, 40 culled, 70 in unseen rooms");
}

}  // namespace
}  // namespace lf::platform
