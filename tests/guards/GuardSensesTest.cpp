#include <gtest/gtest.h>

#include "GuardFixture.h"
#include "guards/GuardSight.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "items/DoorItem.h"
#include "player/GameLayers.h"

namespace lf::test {
namespace {

// The guard alone: no state machine calls the vision test, the test does.
class Senses : public GuardFixture {
 protected:
  void SetUp() override {
    GuardFixture::SetUp();
    sm->SetEnabled(false);
    ai->agent->SetEnabled(false);
    PlaceGuard({0, 0, 0}, 0);  // eyes at (0, 1.68, -0.12), looking along -z
    eyes = ai->eyes()->transform().position();
  }
  // Answers of `calls` vision tests, one per frame of `dt` seconds.
  std::string Looks(int calls, float dt = 0.0625f) {
    std::string out;
    for (int i = 0; i < calls; ++i) {
      rt.time().deltaTime = dt;
      out += ai->CanSeePlayer() ? 'T' : '.';
    }
    return out;
  }
  // Drains the check timer so the next call tests.
  void Prime() {
    rt.time().deltaTime = 1;
    ai->CanSeePlayer();
  }
  GameObject* Block(const char* name, Vec3 centre, Vec3 size, int layer = 0) {
    GameObject* o = rt.CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(centre);
    o->AddComponent<BoxCollider>()->size = size;
    physics.SyncTransforms();
    return o;
  }
  Vec3 eyes;
};

TEST_F(Senses, OnlyTheFramesThatTestAnswer) {
  PlacePlayer(eyes + Vec3(0, -0.6f, -4));
  // fovCheckDelay 0.2 with frames of 0.0625: after a test the timer counts
  // 0.0625, 0.125, 0.1875, 0.25 in four frames that answer no, and the
  // fifth tests: one test per delay plus a frame.
  Prime();
  EXPECT_EQ(Looks(12), "T....T....T.");
}

TEST_F(Senses, TheConeIsStrictAtHalfItsAngle) {
  struct Case {
    float degreesOff;
    bool seen;
  } cases[] = {{0, true}, {30, true}, {44.5f, true}, {45, false}, {60, false}, {180, false}};
  for (const Case& c : cases) {
    // On a level with the eyes, 4 units away, `degreesOff` right of ahead.
    float a = glm::radians(c.degreesOff);
    PlacePlayer(eyes + 4.0f * Vec3(std::sin(a), 0, -std::cos(a)));
    Prime();
    EXPECT_EQ(Looks(1, 0) == "T", c.seen) << c.degreesOff << " degrees off ahead";
  }
}

TEST_F(Senses, TheFirstTargetColliderFoundIsTheOnlyOneLookedAt) {
  // A decoy on the player's layer, made before the player's capsule would
  // be if the order were by distance: it stands behind the guard.
  GameObject* decoy = rt.CreateObject("Decoy");
  decoy->layer = GameLayer::Player;
  decoy->transform().SetPosition(eyes + Vec3(0, 0, 3));
  decoy->AddComponent<SphereCollider>()->radius = 0.3f;
  PlacePlayer(eyes + Vec3(0, -0.6f, -4));  // in plain view
  Prime();
  auto found = physics.OverlapSphere(eyes, 8, 1u << GameLayer::Player);
  ASSERT_EQ(found.size(), 2u);
  bool decoyFirst = &found.front()->gameObject() == decoy;
  EXPECT_EQ(Looks(1, 0) == "T", !decoyFirst);
  rt.Destroy(decoy);
  Frames(1);
  Prime();
  EXPECT_EQ(Looks(1, 0), "T");
}

TEST_F(Senses, AnObstacleOnTheSightLineBlocksEvenIfThePlayerShowsAroundIt) {
  const Vec3 p = eyes + Vec3(0, -0.6f, -5);
  PlacePlayer(p);
  struct Case {
    const char* what;
    Vec3 centre, size;
    int layer;
    bool seen;
  } cases[] = {
      {"a post right on the line", eyes + Vec3(0, -0.3f, -2.5f), {0.1f, 0.1f, 0.1f}, 0, false},
      {"a post beside the line, hiding the player's side", eyes + Vec3(0.6f, -0.6f, -4), {0.5f, 2, 0.2f}, 0, true},
      {"a low wall below the line", {0, 0.4f, -3}, {3, 0.8f, 0.2f}, 0, true},
      {"a door leaf (on the interactables' layer)", eyes + Vec3(0, -0.3f, -2.5f), {2, 2, 0.05f}, GameLayer::Interactable, false},
      {"a guard's body in between", eyes + Vec3(0, -0.3f, -2.5f), {0.6f, 2, 0.6f}, GameLayer::Guard, true},
      {"a wall on the environment layer", eyes + Vec3(0, 0, -2.5f), {2, 3, 0.2f}, GameLayer::Environment, false},
  };
  for (const Case& c : cases) {
    GameObject* b = Block(c.what, c.centre, c.size, c.layer);
    Prime();
    EXPECT_EQ(Looks(1, 0) == "T", c.seen) << c.what;
    rt.Destroy(b);
    Frames(1);
  }
}

// The question "would this guard see a player standing there" answers as
// the guard's own look does, in the cone, at its edge, behind cover and
// beyond its reach.
TEST_F(Senses, WouldSeeAgreesWithTheGuardsOwnLook) {
  struct Case {
    const char* where;
    Vec3 offset;  // from the eyes
    bool wall;    // a wall on the environment layer stands between
    bool seen;
  } cases[] = {
      {"straight ahead", {0, -0.6f, -4}, false, true},
      {"30 degrees right", {4 * 0.5f, -0.6f, -4 * 0.866f}, false, true},
      {"just outside half the angle", {4 * 0.7133f, 0, -4 * 0.7009f}, false, false},
      {"behind", {0, -0.6f, 4}, false, false},
      {"ahead behind a wall", {0, -0.6f, -5}, true, false},
      {"ahead, past the reach of the eyes", {0, -0.6f, -9.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameObject* wall = c.wall ? Block("Wall", eyes + Vec3(0, 0, -2.5f), {4, 3, 0.2f}, GameLayer::Environment) : nullptr;
    PlacePlayer(eyes + c.offset);
    Prime();
    const bool looked = Looks(1, 0) == "T";
    EXPECT_EQ(looked, c.seen);
    EXPECT_EQ(GuardSight::WouldSee(*ai, player->transform().position()), looked);
    if (wall) {
      rt.Destroy(wall);
      Frames(1);
    }
  }
}

TEST_F(Senses, NothingInRangeStillRestartsTheCount) {
  PlacePlayer(eyes + Vec3(0, -0.6f, -20));  // beyond fovLength 8
  Prime();
  EXPECT_EQ(Looks(1, 0), ".");  // a test, with nothing found
  PlacePlayer(eyes + Vec3(0, -0.6f, -4));
  // Had the failed test not restarted the count, the first call would see.
  EXPECT_EQ(Looks(5), "....T");
}

TEST_F(Senses, TheDoorRayReportsOnlyTheFirstColliderAhead) {
  EXPECT_EQ(ai->FacingCollider(), nullptr);
  EXPECT_EQ(ai->GetFacingDoor(), nullptr);
  GameObject* far = Block("Far", eyes + Vec3(0, 0, -3), {1, 1, 0.1f});
  EXPECT_EQ(ai->FacingCollider()->gameObject().name(), "Far");
  EXPECT_EQ(ai->GetFacingDoor(), nullptr);  // a collider, but no door
  Block("Near", eyes + Vec3(0, 0, -1.5f), {1, 1, 0.1f});
  EXPECT_EQ(ai->FacingCollider()->gameObject().name(), "Near");
  rt.Destroy(far);
  Frames(1);
  Block("BeyondReach", eyes + Vec3(0, 0, -3.6f), {1, 1, 0.1f});  // doorRaycastRange 3.5
  EXPECT_EQ(ai->FacingCollider()->gameObject().name(), "Near");
}

TEST_F(Senses, TheDoorRayFindsADoorOnlyWhenItIsTheFirstThingAhead) {
  GameObject* leaf = Block("Door", eyes + Vec3(0, 0, -2.5f), {1.2f, 2, 0.1f});
  auto* door = leaf->AddComponent<DoorItem>();
  door->useSlide = true;
  EXPECT_EQ(ai->GetFacingDoor(), door);
  GameObject* crate = Block("Crate", eyes + Vec3(0, 0, -1.2f), {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(ai->GetFacingDoor(), nullptr);  // behind the crate
  rt.Destroy(crate);
  Frames(1);
  EXPECT_EQ(ai->GetFacingDoor(), door);
}

// Patrolling, chasing and answering an alarm, a guard opens a closed door
// it faces, and never closes an open one.
TEST_F(Senses, MovingGuardsOpenClosedDoorsAhead) {
  sm->SetEnabled(true);
  HidePlayerAway();
  GameObject* leaf = Block("Door", eyes + Vec3(0, 0, -2.0f), {1.2f, 2, 0.1f});
  auto* door = leaf->AddComponent<DoorItem>();
  door->useSlide = true;
  door->openEndPosition = leaf->transform().localPosition() + Vec3(1.3f, 0, 0);
  door->closeEndPosition = leaf->transform().localPosition();
  Frames(1);
  struct Case {
    const char* state;
    BaseState* s;
  } cases[] = {{"Patrol", &sm->patrolState}, {"Chase", &sm->chaseState}, {"CamAlarm", &sm->camAlarmState}};
  for (const Case& c : cases) {
    door->isOpened = false;
    door->startMoving = false;
    sm->SwitchState(*c.s);
    ai->agent->SetEnabled(false);  // stand still, facing the door
    PlaceGuard({0, 0, 0}, 0);
    sm->current()->UpdateState(*sm);
    EXPECT_TRUE(door->isOpened) << c.state;
    sm->current()->UpdateState(*sm);  // open stays open
    EXPECT_TRUE(door->isOpened) << c.state;
  }
  // An idle guard leaves doors alone.
  door->isOpened = false;
  sm->SwitchState(sm->idleState);
  PlaceGuard({0, 0, 0}, 0);
  sm->current()->UpdateState(*sm);
  EXPECT_FALSE(door->isOpened);
}

TEST_F(Senses, TheWaypointIndexCycles) {
  struct Case {
    size_t waypoints;
    std::vector<int> indexes;
  } cases[] = {{3, {1, 2, 0, 1, 2, 0}}, {1, {0, 0, 0}}, {2, {1, 0, 1}}};
  for (const Case& c : cases) {
    ai->waypoints.resize(c.waypoints);
    ai->waypointIndex = 0;
    std::vector<int> got;
    for (size_t i = 0; i < c.indexes.size(); ++i) {
      ai->UpdateWaypointIndex();
      got.push_back(ai->waypointIndex);
    }
    EXPECT_EQ(got, c.indexes) << c.waypoints << " waypoints";
  }
}

// Touching the guard: only on the same floor, only when not hiding, and
// not while chasing already.
TEST_F(Senses, ContactStartsAChaseOnlyOnTheSameFloor) {
  sm->SetEnabled(true);
  auto* capsule = player->GetComponent<CharacterController>();
  struct Case {
    const char* what;
    float playerY;
    bool crouching, hiding;
    bool chase;
  } cases[] = {
      {"standing on the guard's floor", 1.091f, false, false, true},
      {"standing 0.6 higher (a stair, a floor above)", 1.091f + 0.6f, false, false, false},
      {"standing 0.45 higher", 1.091f + 0.45f, false, false, true},
      {"crouching on the guard's floor", 0.751f, true, false, true},
      {"crouching, 0.6 higher", 0.751f + 0.6f, true, false, false},
      {"standing on a floor below", 1.091f - 0.6f, false, false, false},
      {"hiding", 1.091f, false, true, false},
  };
  for (const Case& c : cases) {
    sm->SwitchState(sm->idleState);
    player->isCrouching = c.crouching;
    player->isHiding = c.hiding;
    PlacePlayer({0, c.playerY, 1});
    ai->OnTriggerEnter(*capsule);
    EXPECT_EQ(sm->current() == &sm->chaseState, c.chase) << c.what;
  }
  player->isCrouching = player->isHiding = false;
}

TEST_F(Senses, ContactWhileChasingChangesNothing) {
  sm->SetEnabled(true);
  auto* capsule = player->GetComponent<CharacterController>();
  ai->waypointIndex = 2;
  sm->SwitchState(sm->chaseState);
  PlacePlayer({0, 1.091f, 1});
  ai->OnTriggerEnter(*capsule);
  // Leaving the chase would have stepped the index back.
  EXPECT_EQ(ai->waypointIndex, 2);
  EXPECT_EQ(sm->current(), &sm->chaseState);
  // And a contact from something that is not the player does nothing at all.
  sm->SwitchState(sm->idleState);
  auto* body = guardObject->GetComponent<Collider>();
  ai->OnTriggerEnter(*body);
  EXPECT_EQ(sm->current(), &sm->idleState);
}

}  // namespace
}  // namespace lf::test
