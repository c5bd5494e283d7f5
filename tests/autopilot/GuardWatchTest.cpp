#include <gtest/gtest.h>

#include "../guards/GuardFixture.h"
#include "autopilot/GuardWatch.h"

namespace lf::test {
namespace {

// The bot's reckoning of where a guard will look, against the guard of the
// guards' test room: it stands at (0, 0, -6) facing -z in a pause of 1 s,
// and its next stop lies to the west, at (-4, 0, -6).
struct WatchCase {
  const char* name;
  Vec3 point;  // the player's reference point
  float from, to;  // seconds ahead
  bool threatened;
};

std::ostream& operator<<(std::ostream& os, const WatchCase& c) { return os << c.name; }

class Watch : public GuardFixture, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(Watch, ReckonsThePauseAndTheTurnToTheNextStop) {
  const WatchCase& c = GetParam();
  HidePlayerAway();
  ASSERT_EQ(sm->current(), &sm->idleState);
  ASSERT_LT(sm->idleState.pauseTime(), 0.1f);
  GuardWatch watch;
  watch.Update(rt, GuardWatch::Caution{});
  EXPECT_EQ(watch.Threatened(c.point, c.from, c.to), c.threatened);
  EXPECT_FALSE(watch.alarmed());
}

const WatchCase kWatchCases[] = {
    {"AheadIsInViewNow", {0, 1.08f, -10}, 0, 0.2f, true},
    {"BehindStaysOutOfViewThroughTheTurn", {0, 1.08f, -1.5f}, 0, 2.0f, false},
    // Off its shoulder towards its next stop: out of view while it stands,
    // in view once it has turned to walk there.
    {"TowardsTheNextStopIsOutOfViewWhileItPauses", {-4, 1.08f, -4}, 0, 0.4f, false},
    {"TowardsTheNextStopComesIntoViewAfterThePause", {-4, 1.08f, -4}, 1.2f, 2.4f, true},
    {"WithinItsTouchWhereverItLooks", {0.5f, 1.08f, -5.3f}, 0, 0.2f, true},
};

INSTANTIATE_TEST_SUITE_P(IdleGuard, Watch, ::testing::ValuesIn(kWatchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
