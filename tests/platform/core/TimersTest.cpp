/*
 * Steps a runtime in frames of 1/60 second and checks when delayed calls and coroutines on a
 * component run, pause and end; the last test covers the seeded random generator. SetUp runs one
 * frame before a timer is set, so the frame counts start from there.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = rt.CreateObject("A")->AddComponent<Probe>();
    rt.Frame(1.0f / 60);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  }
  Runtime rt;
  Probe* probe = nullptr;
};

// The coroutine keeps a reference to ticks, so the counter must still exist whenever the routine
// resumes.
Routine Counter(int& ticks, float wait) {
  for (;;) {
    co_await WaitSeconds{wait};
    ++ticks;
  }
}

Routine EveryFrame(int& ticks) {
  for (;;) {
    // Counts before waiting, so starting the routine already gives 1.
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(Timers, DelayedCallByNameWaitsScaledTime) {
  probe->Invoke("Ping", 1.5f);
  // 1.5 seconds is 90 frames: nothing after 89, one call on the next, and no repeat.
  Frames(89);
  EXPECT_EQ(probe->calls, 0);
  Frames(1);
  EXPECT_EQ(probe->calls, 1);
  Frames(200);
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(Timers, EverythingStandsStillAtTimeScaleZero) {
  int ticks = 0;
  probe->Invoke("Ping", 0.5f);
  probe->StartCoroutine(Counter(ticks, 0.5f));
  rt.time().timeScale = 0;
  Frames(600);
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(ticks, 0);
  rt.time().timeScale = 1;
  // Half a second is 30 frames. One extra allows for rounding and stays well short of the
  // counter's second tick at 60.
  Frames(31);
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, UnknownOperationIsAnErrorNotACrash) {
  Log::Clear();
  probe->Invoke("NoSuchThing", 0.1f);
  Frames(10);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "NoSuchThing"));
}

TEST_F(Timers, SlotStopsTheRoutineItHeld) {
  int first = 0, second = 0;
  RoutineSlot slot;
  slot.Start(*probe, EveryFrame(first));
  EXPECT_EQ(first, 1);  // runs up to its first wait at once
  Frames(3);
  EXPECT_EQ(first, 4);
  // Reusing the slot ends the first routine, which stays at 4.
  slot.Start(*probe, EveryFrame(second));
  Frames(3);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 4);
  EXPECT_TRUE(slot.running());
  slot.Stop();
  EXPECT_FALSE(slot.running());
}

TEST_F(Timers, RoutinesEndWithTheirObject) {
  int ticks = 0;
  RoutineSlot slot;
  slot.Start(*probe, EveryFrame(ticks));
  probe->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(slot.running());

  probe->gameObject().SetActive(true);
  slot.Start(*probe, EveryFrame(ticks));
  EXPECT_EQ(ticks, 2);
  rt.Destroy(&probe->gameObject());
  Frames(3);
  EXPECT_EQ(ticks, 3);  // the object lives to the end of the frame of its destroy
}

TEST(RandomGenerator, SeededSequencesRepeatAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(10, 20);
    EXPECT_EQ(x, b.Range(10, 20));
    EXPECT_GE(x, 10);
    EXPECT_LT(x, 20);
  }
  // The upper bound of an integer range is excluded, yet equal bounds return that value.
  EXPECT_EQ(a.Range(7, 7), 7);
  float f = a.Range(0.5f, 0.75f);
  EXPECT_GE(f, 0.5f);
  EXPECT_LE(f, 0.75f);
}

}  // namespace
}  // namespace lf::test
