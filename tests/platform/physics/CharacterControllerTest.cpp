#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace lf::test {
namespace {

using Character = PhysicsFixture;

// One grounded walking step of the player: 3.5 units per second forward
// with the controller's own pull down.
constexpr Vec3 kWalkX{0.07f, -0.7f, 0};

TEST_F(Character, FallsOntoAFloorAndRestsASkinAboveIt) {
  Floor();
  CharacterController* cc = Spawn({0, 3, 0});
  Walk(cc, {0, -0.1f, 0}, 5);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(Bottom(cc), 1.5f, 1e-4);
  Walk(cc, {0, -0.1f, 0}, 30);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Bottom(cc), 0.08f, 2e-3);
  // Moving up leaves the ground.
  Walk(cc, {0, 0.5f, 0}, 1);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(Bottom(cc), 0.58f, 2e-3);
}

TEST_F(Character, VelocityIsTheDisplacementMadePerSecond) {
  Floor();
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, kWalkX, 10);
  EXPECT_NEAR(cc->velocity().x, 3.5f, 1e-3);
  EXPECT_NEAR(cc->velocity().y, 0, 1e-2);
  EXPECT_NEAR(cc->transform().position().x, 0.7f, 1e-3);
}

TEST_F(Character, SlidesAlongAWall) {
  Floor();
  Box("Wall", {-1.5f, 1, 0}, {1, 4, 20});  // its face at x = -1
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, {-0.05f, -0.7f, -0.05f}, 60);
  Vec3 p = cc->transform().position();
  EXPECT_NEAR(p.x, -1 + 0.4f + 0.08f, 5e-3);
  EXPECT_NEAR(p.z, -3, 0.1);  // the wall takes nothing from the motion along it
  EXPECT_TRUE(cc->isGrounded());
  // Pressing straight into the wall goes nowhere.
  Walk(cc, {-0.07f, -0.7f, 0}, 10);
  EXPECT_NEAR(glm::length(cc->velocity()), 0, 1e-3);
}

TEST_F(Character, StopsBelowACeiling) {
  Floor();
  Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4});  // its underside at y = 3
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, {0, 1.75f, 0}, 1);
  EXPECT_NEAR(cc->transform().position().y + 1, 3 - 0.08f, 2e-3);
}

// A sprint jump rises 2.8 units in one step: no kind of ceiling lets it
// through, however thin, and the capsule also stops under one it meets
// while moving sideways in the air.
struct CeilingCase {
  const char* name;
  float thickness;  // of a box whose underside is at y = 3; 0 for a single-sided mesh
  Vec3 sideways;
};

class Ceilings : public PhysicsFixture, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(Ceilings, AJumpStopsUnderAnyCeiling) {
  const CeilingCase& c = GetParam();
  Floor();
  if (c.thickness > 0) {
    Box("Ceiling", {0, 3 + c.thickness / 2, 0}, {6, c.thickness, 6});
  } else {
    auto* mesh = rt.CreateObject("Ceiling")->AddComponent<MeshCollider>();
    mesh->vertices = {{-3, 3, -3}, {3, 3, -3}, {3, 3, 3}, {-3, 3, 3}};
    mesh->triangles = {0, 2, 1, 0, 3, 2};  // facing down
    physics.Sync(*mesh);
  }
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, Vec3(c.sideways.x, 2.8f, c.sideways.z), 1);
  EXPECT_NEAR(cc->transform().position().y + 1, 3 - 0.08f, 2e-3);
  for (int i = 0; i < 20; ++i) {
    Walk(cc, Vec3(c.sideways.x, 0.5f, c.sideways.z), 1);
    EXPECT_LT(cc->transform().position().y + 1, 3.0f) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Ceilings,
                         ::testing::Values(CeilingCase{"ThickSlab", 1, {0, 0, 0}},
                                           CeilingCase{"ThinSlab", 0.05f, {0, 0, 0}},
                                           CeilingCase{"ThinSlabMovingAcross", 0.05f, {0.1f, 0, 0.05f}},
                                           CeilingCase{"MeshPlane", 0, {0, 0, 0}},
                                           CeilingCase{"MeshPlaneMovingAcross", 0, {0.1f, 0, -0.1f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-unit plinth under a ceiling three units up leaves less room on top
// than the capsule needs: jumping at it and pushing on, the capsule may
// lean on its edge but never rises into the ceiling.
TEST_F(Character, ALedgeUnderALowCeilingDoesNotPushTheCapsuleIntoIt) {
  Floor();
  Box("Ceiling", {0, 3.5f, 0}, {20, 1, 20});
  Box("Plinth", {0, 0.5f, -1}, {1, 1, 1});  // its near face at z = -0.5
  CharacterController* cc = Spawn({0, 1.08f, 0});
  // The player's sprint jump: a boosted step up, then slow in the air and
  // boosted again on the ground.
  Walk(cc, {0, 2.8f, -0.112f}, 1);
  for (int i = 0; i < 30; ++i) {
    Walk(cc, cc->isGrounded() ? Vec3(0, -1.12f, -0.112f) : Vec3(0, -0.16f, -0.016f), 1);
    EXPECT_LE(cc->transform().position().y + 1, 3.0f) << "step " << i;
  }
}

struct StepCase {
  const char* name;
  float height;
  bool climbs;
};

class Steps : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, StepsOnlyOntoLedgesLowerThanStepOffset) {
  const StepCase& c = GetParam();
  Floor();
  Box("Step", {6, c.height / 2, 0}, {10, c.height, 10});  // its edge at x = 1
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, kWalkX, 50);
  Vec3 p = cc->transform().position();
  EXPECT_TRUE(cc->isGrounded());
  if (c.climbs) {
    EXPECT_GT(p.x, 2.5f);
    EXPECT_NEAR(Bottom(cc), c.height + 0.08f, 5e-3);
  } else {
    // Held off the ledge by the skin (the rounded bottom reaches under a
    // low edge a little).
    EXPECT_GT(p.x, 1 - 0.4f - 0.08f - 5e-3f);
    EXPECT_LT(p.x, 1 - 0.4f);
    EXPECT_NEAR(Bottom(cc), 0.08f, 5e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{"Low", 0.1f, true}, StepCase{"Stair", 0.25f, true},
                                           StepCase{"JustBelowOffset", 0.33f, true},
                                           StepCase{"JustAboveOffset", 0.37f, false},
                                           StepCase{"Knee", 0.6f, false}, StepCase{"Table", 0.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

class Slopes : public PhysicsFixture, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, WalksUpOnlySlopesWithinTheLimit) {
  const SlopeCase& c = GetParam();
  Floor();
  // A ramp rising along +x from x = 1.
  float rise = 10 * std::tan(glm::radians(c.degrees));
  GameObject* ramp = rt.CreateObject("Ramp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  mesh->vertices = {{1, 0, -5}, {1, 0, 5}, {11, rise, 5}, {11, rise, -5}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->Rebuild();
  CharacterController* cc = Spawn({0, 1.08f, 0});
  Walk(cc, kWalkX, 60);
  float gained = Bottom(cc) - 0.08f;
  if (c.climbs) {
    EXPECT_GT(gained, 1.0f);
    EXPECT_TRUE(cc->isGrounded());
  } else {
    EXPECT_LT(gained, 0.05f);
    EXPECT_LT(cc->transform().position().x, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{"Gentle", 20, true}, SlopeCase{"Ramp", 35, true},
                                           SlopeCase{"Steep", 55, false}, SlopeCase{"Wall", 75, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Character, SlidesDownASlopeTooSteepToStandOn) {
  Floor();
  GameObject* ramp = rt.CreateObject("Ramp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  float rise = 10 * std::tan(glm::radians(60.0f));
  mesh->vertices = {{0, 0, -5}, {0, 0, 5}, {10, rise, 5}, {10, rise, -5}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->Rebuild();
  CharacterController* cc = Spawn({3, 8, 0});
  Walk(cc, {0, -0.1f, 0}, 200);
  EXPECT_LT(cc->transform().position().x, 0.5f);
  EXPECT_NEAR(Bottom(cc), 0.08f, 0.05f);
}

TEST_F(Character, SetHeightKeepsTheCentre) {
  Floor();
  CharacterController* cc = Spawn({0, 1.08f, 0});
  cc->SetHeight(1.5f);
  EXPECT_NEAR(cc->transform().position().y, 1.08f, 1e-6);
  RaycastHit hit;
  // The capsule's bottom rose by half the height lost.
  ASSERT_TRUE(physics.Raycast({0, 0.01f, 0}, {0, 1, 0}, 5, &hit));
  EXPECT_NEAR(hit.point.y, 1.08f - 0.75f, 2e-3);
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 5, &hit));
  EXPECT_NEAR(hit.point.y, 1.08f + 0.75f, 2e-3);
  // Then it falls back onto the floor.
  Walk(cc, {0, -0.2f, 0}, 5);
  EXPECT_NEAR(Bottom(cc), 0.08f, 2e-3);
}

TEST_F(Character, SwitchedOffItIsNoColliderAndDoesNotMove) {
  Floor();
  CharacterController* cc = Spawn({0, 1.08f, 0});
  cc->SetEnabled(false);
  Walk(cc, kWalkX, 10);
  EXPECT_NEAR(cc->transform().position().x, 0, 1e-6);
  EXPECT_FALSE(physics.Raycast({0, 1, 3}, {0, 0, -1}, 10));
  // Placed elsewhere while off (a hiding spot), it comes back there.
  cc->transform().SetPosition({2, 1.08f, 0});
  cc->SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({2, 1, 3}, {0, 0, -1}, 10, &hit));
  EXPECT_EQ(hit.collider, cc);
  Walk(cc, kWalkX, 10);
  EXPECT_NEAR(cc->transform().position().x, 2.7f, 1e-3);
}

TEST_F(Character, PushedOutOfWhatItWasPlacedInto) {
  Floor();
  CharacterController* cc = Spawn({0, 0.7f, 0});  // 0.3 into the floor
  Walk(cc, {0, -0.1f, 0}, 3);
  EXPECT_GT(Bottom(cc), -1e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Character, FollowsItsObjectsScale) {
  Floor();
  CharacterController* cc = Spawn({0, 3, 0});
  cc->transform().SetLocalScale({1, 0.5f, 1});  // a capsule 1 tall
  Walk(cc, {0, -0.2f, 0}, 30);
  EXPECT_NEAR(cc->transform().position().y, 0.5f + 0.08f, 2e-3);
}

}  // namespace
}  // namespace lf::test
