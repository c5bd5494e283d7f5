/*
 * Checks path finding and agent movement on a navigation mesh baked from a building of two rooms
 * joined by a doorway. Most tests bake the mesh through the fixture, add agents by name and
 * position, then advance the runtime frame by frame and compare where the agents stand with where
 * they were sent. Others change the order, disabling an agent on its way or creating one before
 * the mesh exists, to pin down what survives: the destination given early does, the path of a
 * disabled agent does not. The last test builds from raw triangles without the fixture and expects
 * refusals.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "platform/core/Log.h"

namespace lf::test {
namespace {

TEST_F(NavFixture, TheWayBetweenTheRoomsGoesThroughTheDoorway) {
  ASSERT_TRUE(Bake());
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav.FindPath({-5, 0, -3}, {5, 0, -3}, corners));
  ASSERT_GE(corners.size(), 3u);  // around the wall's end, not through it
  // One corner within 0.6 of the plane x = 0 and with z between 1.25 and 2.75 is enough. The flag
  // accumulates, so later corners cannot clear it.
  bool throughDoor = false;
  for (const Vec3& c : corners)
    if (std::abs(c.x) < 0.6f) throughDoor = throughDoor || (c.z > 1.25f && c.z < 2.75f);
  EXPECT_TRUE(throughDoor);
  EXPECT_NEAR(corners.back().x, 5, 0.05f);
  EXPECT_NEAR(corners.back().z, -3, 0.05f);
}

TEST_F(NavFixture, AnAgentWalksIntoTheOtherRoomAndStopsAtItsDestination) {
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent("Walker", {-5, 0, -3});
  a->stoppingDistance = 0.3f;
  rt.Frame(1.0f / 60);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({5, 0, -3}));
  EXPECT_TRUE(a->hasPath());
  // Both start at the end the samples move away from: 0 is the lowest speed, and 1 is the cosine
  // of facing exactly along the motion. The final bound of 0.8 allows about 37 degrees between the
  // two.
  float most = 0, worstFacing = 1;
  int frames = RunUntil([&] {
    most = std::max(most, glm::length(a->velocity()));
    // Once under way it looks where it walks.
    Vec3 v(a->velocity().x, 0, a->velocity().z);
    if (rt.time().frameCount > 30 && glm::length(v) > 0.8f * a->speed)
      worstFacing = std::min(worstFacing, glm::dot(a->transform().forward(), glm::normalize(v)));
    return !a->hasPath();
  }, 60 * 10);
  Vec3 p = a->transform().position();
  // The callback ends the run once the path is gone, so reaching the limit of 600 frames means the
  // agent never arrived.
  EXPECT_LT(frames, 600) << "still walking at (" << p.x << ", " << p.z << ")";
  EXPECT_LE(Flat(p, {5, 0, -3}), 0.35f);
  EXPECT_LE(a->remainingDistance(), 0.3f + 1e-3f);
  EXPECT_LE(most, a->speed + 0.01f);
  EXPECT_GT(most, a->speed * 0.8f);
  EXPECT_GT(worstFacing, 0.8f);
}

TEST_F(NavFixture, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent("Walker", {-5, 0, 0});
  rt.Frame(1.0f / 60);
  // The walkable floor keeps the agent radius (0.4) from the walls.
  struct Case {
    const char* what;
    Vec3 asked;
    Vec3 nearest;
  } cases[] = {{"inside the wall", {-0.05f, 0, -2}, {-0.5f, 0, -2}},
               {"up in the air", {-3, 2.5f, 0}, {-3, 0, 0}},
               {"outside the building", {-12, 0, 0}, {-7.5f, 0, 0}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(a->SetDestination(c.asked)) << c.what;
    Vec3 d = a->destination();
    Vec3 onMesh;
    // The tight search extents, 0.01 sideways, make this a test of whether the stored destination
    // itself lies on the mesh, not merely near it.
    ASSERT_TRUE(nav.NearestPoint(d, &onMesh, {0.01f, 0.2f, 0.01f})) << c.what << ": the destination is not on the mesh";
    EXPECT_LT(std::abs(d.y), 0.2f) << c.what;
    EXPECT_LT(Flat(d, c.nearest), 0.25f) << c.what << ": (" << d.x << ", " << d.z << ") is not the nearest point";
  }
}

TEST_F(NavFixture, AnAgentOffTheMeshIsReportedOnceByNameAndStandsStill) {
  ASSERT_TRUE(Bake());
  // Lines logged earlier would spoil the count at the end, so the log is emptied before the agent
  // exists.
  Log::Clear();
  NavMeshAgent* a = Agent("Stray", {40, 0, 40});
  a->SetDestination({5, 0, 0});
  RunUntil([] { return false; }, 30);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->transform().position(), Vec3(40, 0, 40));
  int said = 0;
  for (const LogLine& l : Log::Lines()) said += l.text.find("\"Stray\"") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(NavFixture, ADisabledAgentStandsAndComesBackWithoutAPath) {
  ASSERT_TRUE(Bake());
  NavMeshAgent* a = Agent("Walker", {-5, 0, -3});
  rt.Frame(1.0f / 60);
  a->SetDestination({-5, 0, 3});
  // A callback that is always false makes the run last its full number of frames, here long enough
  // to be under way but not to be checked for arrival.
  RunUntil([] { return false; }, 20);
  a->SetEnabled(false);
  Vec3 stopped = a->transform().position();
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(a->transform().position(), stopped);
  EXPECT_FALSE(a->isOnNavMesh());
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  RunUntil([] { return false; }, 30);
  // No path came back with the agent, so it must stay put; the small tolerance leaves room for
  // being placed on the mesh again.
  EXPECT_LT(Flat(a->transform().position(), stopped), 0.05f);
}

TEST_F(NavFixture, AgentsWaitForTheMeshAndAreCarriedOverToANewOne) {
  NavMeshAgent* a = Agent("Early", {-5, 0, -3});
  a->SetDestination({5, 0, -3});  // before there is a mesh: kept
  rt.Frame(1.0f / 60);
  EXPECT_FALSE(a->isOnNavMesh());
  ASSERT_TRUE(Bake());
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->hasPath());
  ASSERT_TRUE(Bake());  // again: the agent is on the new mesh
  EXPECT_TRUE(a->isOnNavMesh());
  // The second bake must move the agent over, not add it again, so the count stays at one.
  EXPECT_EQ(nav.agentCount(), 1u);
}

TEST_F(NavFixture, ManyAgentsOutgrowTheFirstCrowdAndAllStayOnTheMesh) {
  ASSERT_TRUE(Bake());
  std::vector<NavMeshAgent*> agents;
  // Ten columns by ten rows, 0.6 apart. Agent 37 is in column 7 and row 3, so it starts at x =
  // -2.8, z = -1.7.
  for (int i = 0; i < 100; ++i)
    agents.push_back(Agent("A" + std::to_string(i), {-7 + 0.6f * float(i % 10), 0, -3.5f + 0.6f * float(i / 10)}));
  rt.Frame(1.0f / 60);
  EXPECT_EQ(nav.agentCount(), 100u);
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh()) << a->gameObject().name();
}

TEST(NavMeshBuild, BadInputIsRefusedWithAReason) {
  Navigation nav;
  const std::vector<Vec3> quad{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  NavMeshSettings good;
  NavMeshSettings noCell = good;
  noCell.cellSize = 0;
  NavMeshSettings steep = good;
  steep.agentMaxSlope = 90;
  // Each case has one thing wrong, and `says` is a fragment the error must contain. The leaning
  // wall has normals that point slightly upward, at about 80 degrees of slope, so it is refused
  // for steepness and not for facing down.
  struct Case {
    const char* what;
    std::vector<Vec3> v;
    std::vector<int> t;
    NavMeshSettings s;
    const char* says;
  } cases[] = {
      {"no geometry", {}, {}, good, "no geometry"},
      {"a broken triangle list", quad, {0, 2, 1, 0}, good, "whole number"},
      {"an index past the vertices", quad, {0, 2, 7}, good, "outside"},
      {"a zero cell size", quad, {0, 2, 1, 0, 3, 2}, noCell, "cell size"},
      {"a slope of 90 degrees", quad, {0, 2, 1, 0, 3, 2}, steep, "slope"},
      {"a flat wall", {{0, 0, 0}, {0, 3, 0}, {0, 3, 3}}, {0, 1, 2}, good, "walkable"},
      {"a wall leaning over", {{0, 0, 0}, {0, 0, 2}, {0.5f, 3, 2}, {0.5f, 3, 0}}, {0, 1, 2, 0, 2, 3}, good, "walkable"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(nav.Build(c.v, c.t, c.s, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(nav.hasMesh()) << c.what;
  }
}

}  // namespace
}  // namespace lf::test
