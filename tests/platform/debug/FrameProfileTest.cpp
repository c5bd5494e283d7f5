#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/debug/FrameProfile.h"

namespace lf::platform {
namespace {

// Works in one hook for a known time, standing for a physics or render service.
class Busy : public Subsystem {
 public:
  double fixedSeconds = 0, endSeconds = 0;
  void FixedStep(Runtime&, float) override { Wait(fixedSeconds); }
  void EndFrame(Runtime&) override { Wait(endSeconds); }
  static void Wait(double s) {
    if (s <= 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
};

TEST(FrameProfile, ProbesChargeTheServicesBetweenThemAndTheRestIsLogic) {
  Runtime rt;
  FrameProfile profile;
  rt.Install(profile.Probe(FrameProfile::Physics, true));
  auto& physics = rt.Install(std::make_unique<Busy>());
  rt.Install(profile.Probe(FrameProfile::Physics, false));
  rt.Install(profile.Probe(FrameProfile::Render, true));
  auto& render = rt.Install(std::make_unique<Busy>());
  rt.Install(profile.Probe(FrameProfile::Render, false));
  physics.fixedSeconds = 0.002;
  render.endSeconds = 0.003;

  // Off: nothing is kept.
  rt.Frame(1.0f / 60);
  profile.FrameDone(0.05);
  EXPECT_EQ(profile.frames(), 0);

  profile.SetEnabled(true);
  rt.Frame(1.0f / 60);  // one fixed step at 1/60
  profile.Add(FrameProfile::Render, 0.001);
  // The frame is said to take far longer than the waits, so that on a busy
  // machine, where a 2 ms wait can take many more, the probes never claim
  // more than the frame and the rest is still logic.
  profile.FrameDone(1.0);
  ASSERT_EQ(profile.frames(), 1);
  EXPECT_GE(profile.Milliseconds(FrameProfile::Physics, 0), 2.0f);
  EXPECT_GE(profile.Milliseconds(FrameProfile::Render, 0), 4.0f) << "the hook and the time added from outside";
  EXPECT_EQ(profile.Milliseconds(FrameProfile::Navigation, 0), 0.0f) << "no probes, no time";
  EXPECT_EQ(profile.Milliseconds(FrameProfile::Animation, 0), 0.0f);
  float parts = 0;
  for (int p = 0; p < FrameProfile::kParts; ++p) parts += profile.Milliseconds(FrameProfile::Part(p), 0);
  EXPECT_GT(profile.Milliseconds(FrameProfile::Logic, 0), 0.0f);
  EXPECT_NEAR(parts, 1000.0f, 1e-2f) << "logic is what the probes did not claim";
  EXPECT_NEAR(profile.TotalMilliseconds(0), 1000.0f, 1e-2f);
}

TEST(FrameProfile, KeepsTheLastFramesNewestFirstAndSeriesOldestFirst) {
  FrameProfile profile;
  profile.SetEnabled(true);
  const int frames = FrameProfile::kHistory + 5;
  for (int i = 1; i <= frames; ++i) {
    profile.Add(FrameProfile::Animation, i / 1000.0);
    profile.FrameDone(1.0);
  }
  EXPECT_EQ(profile.frames(), FrameProfile::kHistory);
  struct Case {
    int age;
    float ms;
  };
  const Case cases[] = {{0, float(frames)}, {1, float(frames - 1)}, {FrameProfile::kHistory - 1, 6}, {-1, 0},
                        {FrameProfile::kHistory, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(profile.Milliseconds(FrameProfile::Animation, c.age), c.ms) << c.age;
  const auto series = profile.Series(FrameProfile::Animation);
  EXPECT_FLOAT_EQ(series.front(), 6);
  EXPECT_FLOAT_EQ(series.back(), float(frames));
  EXPECT_FLOAT_EQ(profile.MeanMilliseconds(FrameProfile::Animation), (6.0f + float(frames)) / 2);
  // A frame whose parts overrun the whole (clocks apart) keeps logic at zero.
  profile.Add(FrameProfile::Physics, 0.5);
  profile.FrameDone(0.2);
  EXPECT_EQ(profile.Milliseconds(FrameProfile::Logic, 0), 0.0f);
  EXPECT_FLOAT_EQ(profile.TotalMilliseconds(0), 500.0f);
}

}  // namespace
}  // namespace lf::platform
