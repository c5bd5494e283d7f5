#include <gtest/gtest.h>

#include "GuardFixture.h"
#include "guards/PatrolState.h"

namespace lf::test {
namespace {

// A patrolling guard that is held on one spot, short of its stop, gives way
// after a while: it pauses where it stands and walks on to its next stop,
// instead of standing there for good.
struct GiveWayCase {
  const char* name;
  Vec3 stop;          // where the guard is sent
  Vec3 start;         // where it sets off
};

std::ostream& operator<<(std::ostream& os, const GiveWayCase& c) { return os << c.name; }

class GiveWay : public GuardFixture, public ::testing::WithParamInterface<GiveWayCase> {};

TEST_P(GiveWay, AGuardHeldShortOfItsStopWalksOnToTheNext) {
  const GiveWayCase& c = GetParam();
  HidePlayerAway();
  GameObject* stop = rt.CreateObject("Stop", rt.Find("Room"));
  stop->transform().SetPosition(c.stop);
  GameObject* next = rt.Find("Room/W0");
  ai->waypoints = {stop, next};
  ai->waypointIndex = 0;
  PlaceGuard(c.start, 180);
  sm->SwitchState(sm->patrolState);
  ASSERT_EQ(ai->target, c.stop);

  // Walked as far as it gets, then held: idle short of the stop, and then
  // on its way to the next one.
  bool gaveWay = false;
  for (int i = 0; i < int(20 / kDt) && !gaveWay; ++i) {
    BaseState* before = sm->current();
    Frames(1);
    if (before == &sm->patrolState && sm->current() == &sm->idleState) {
      EXPECT_GT(glm::distance(guardObject->transform().position(), c.stop), ai->agent->stoppingDistance)
          << "it gave way without being held";
      gaveWay = true;
    }
  }
  ASSERT_TRUE(gaveWay) << "the guard stood short of its stop for 20 s";
  Frames(int(1.2f / kDt));  // its pause
  EXPECT_EQ(sm->current(), &sm->patrolState);
  EXPECT_EQ(ai->target, next->transform().position());
  const Vec3 from = guardObject->transform().position();
  Frames(int(1.0f / kDt));
  EXPECT_GT(glm::distance(guardObject->transform().position(), from), 1.0f) << "it walks on";
}

const GiveWayCase kCases[] = {
    // The stop lies inside the screen wall: the mesh ends more than the
    // stopping distance short of it.
    {"AStopInsideAWall", {6, 0, 0}, {0, 0, -6}},
    // The stop lies just past the floor's edge: the walk ends a little more
    // than the stopping distance short of it.
    {"AStopJustOffTheFloor", {-10.4f, 0, -6}, {0, 0, -6}},
};

INSTANTIATE_TEST_SUITE_P(Guards, GiveWay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GiveWayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
