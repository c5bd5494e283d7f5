/*
 * Drives a guard's state machine through idle, patrol, chase, attack and camera alarm, and checks
 * what each change leaves behind in the waypoint index, agent, animator, music and warning label.
 * Cases force a state with SwitchState, then let Frames run the machine in steps of 0.02 s.
 * Leaving a chase or a camera alarm steps the waypoint index back by one, while entering a patrol
 * takes the current index as its target and then steps it forward. Music and label are shared
 * between guards, so some cases switch on a second one.
 */
#include <gtest/gtest.h>

#include "GuardFixture.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

using States = GuardFixture;

// Where a patrol entered with waypoint index 0 heads, so it has to match the first waypoint of the
// fixture's room.
const Vec3 kW0{-4, 0, -6};

TEST_F(States, APatrolThatArrivesAndSeesGoesIdleAndOnToChaseInOneFrame) {
  HidePlayerAway();
  sm->SwitchState(sm->patrolState);
  EXPECT_EQ(ai->target, kW0);
  EXPECT_EQ(ai->waypointIndex, 1);
  EXPECT_TRUE(ai->anim->GetBool("Walk"));
  EXPECT_EQ(ai->agent->speed, ai->patrolSpeed);
  // At the waypoint, looking at the player 4 units ahead.
  PlaceGuard(kW0, 180);
  PlacePlayer(kW0 + Vec3(0, 1.08f, 4));
  // The vision test answers only on a frame where its delay has run out. Without this the single
  // frame below could pass without a look and the guard would stay idle.
  SightDue();
  Frames(1);
  EXPECT_EQ(sm->current(), &sm->chaseState);
  EXPECT_TRUE(ai->isChasing);
  EXPECT_TRUE(ai->agent->enabled());  // the idle state's exit switched it back on
  EXPECT_FALSE(ai->anim->GetBool("Walk"));
  EXPECT_TRUE(ai->anim->GetBool("Run"));
  EXPECT_EQ(Music(), "music_alert");
  EXPECT_EQ(Label(), "Caution!");
  EXPECT_TRUE(LabelShown());
  Color c = LabelObject()->GetComponent<Text>()->color;
  EXPECT_NEAR(c.g, 165.0f / 255.0f, 1e-4f);
  EXPECT_EQ(c.r, 1.0f);
}

TEST_F(States, AnIdlePauseCutShortLeavesItsTimeAndTheNextEndsSooner) {
  HidePlayerAway();
  Frames(29);  // with the first frame, 0.6 s of a 1 s pause
  ASSERT_EQ(sm->current(), &sm->idleState);
  EXPECT_NEAR(sm->idleState.pauseTime(), 0.6f, 1e-3f);
  // Entering and leaving other states must not clear the pause timer: only a pause that runs out
  // sets it back to 0.
  sm->SwitchState(sm->chaseState);
  sm->SwitchState(sm->idleState);
  EXPECT_NEAR(sm->idleState.pauseTime(), 0.6f, 1e-3f);
  Frames(15);
  EXPECT_EQ(sm->current(), &sm->idleState);
  // The 15 frames before bring the timer from 0.6 to 0.9 s, still short of the pause. The limit
  // falls about five frames into these ten, and the rest is slack for rounding.
  Frames(10);  // 0.4 s of the new 1 s pause: run out
  EXPECT_EQ(sm->current(), &sm->patrolState);
  EXPECT_EQ(sm->idleState.pauseTime(), 0.0f);
}

TEST_F(States, ChaseToAttackToChaseToPatrolStepsTheIndexBackTwice) {
  // Starting at 2 leaves room for two steps back without wrapping: 2 to 1 when the chase turns
  // into an attack, 1 to 0 when the second chase is given up.
  ai->waypointIndex = 2;
  PlacePlayer({0, 1.08f, -5.0f});  // 1.47 from the guard's feet, outside its touch volume: within 1.5
  sm->SwitchState(sm->chaseState);
  Frames(1);
  ASSERT_EQ(sm->current(), &sm->attackState);
  EXPECT_EQ(ai->waypointIndex, 1);
  EXPECT_FALSE(ai->isChasing);
  EXPECT_TRUE(ai->damager->activeSelf());
  EXPECT_FALSE(ai->agent->enabled());
  EXPECT_EQ(Label(), "Danger!!");
  EXPECT_TRUE(ui->stateOverride);

  PlacePlayer({0, 1.08f, -3});  // 3.2 away
  Frames(1);
  ASSERT_EQ(sm->current(), &sm->chaseState);
  EXPECT_FALSE(ai->damager->activeSelf());
  EXPECT_FALSE(ui->stateOverride);
  // Leaving the attack does not touch the index; only the exit from the chase does.
  EXPECT_EQ(ai->waypointIndex, 1);

  HidePlayerAway();
  // 140 frames are 2.8 s, inside the 3 s grace. The 20 after them bring it to 3.2 s, past its end.
  Frames(140);  // the grace period: no giving up
  EXPECT_EQ(sm->current(), &sm->chaseState);
  Frames(20);
  ASSERT_EQ(sm->current(), &sm->patrolState);
  // Back to 0 on leaving the chase, then the patrol heads for W0 and moves on.
  EXPECT_EQ(ai->target, kW0);
  EXPECT_EQ(ai->waypointIndex, 1);
  EXPECT_FALSE(LabelShown());
}

TEST_F(States, TheGraceAfterAContactKeepsTheOldDestinationThenEndsOnTheFirstUnseenFrame) {
  HidePlayerAway();
  sm->SwitchState(sm->patrolState);
  const Vec3 heading = ai->agent->destination();
  const float speed = ai->agent->speed;
  sm->SwitchState(sm->chaseState);  // as a contact would
  int chasing = 0;
  // The cap of 400 frames ends the loop if the guard never gives up, so a failure shows in the
  // counts below instead of as a hang.
  while (sm->current() == &sm->chaseState && chasing < 400) {
    Frames(1);
    ++chasing;
    // Checked only while the chase lasts, because entering the patrol sets a new destination and
    // would fail the comparison on the last frame.
    if (sm->current() == &sm->chaseState) {
      ASSERT_EQ(ai->agent->destination(), heading) << "frame " << chasing;
      ASSERT_EQ(ai->agent->speed, speed);
    }
  }
  // 3 s of 0.02 s frames, then the first frame after.
  EXPECT_GE(chasing, 150);
  EXPECT_LE(chasing, 151);
  EXPECT_EQ(sm->current(), &sm->patrolState);
}

TEST_F(States, AChaseFollowsAPlayerWithinLoseSightDistanceAtChaseSpeed) {
  PlacePlayer({2, 1.08f, -6});  // beside the guard: out of the cone, 2.3 away
  sm->SwitchState(sm->chaseState);
  Frames(1);
  EXPECT_EQ(ai->target, Vec3(2, 1.08f, -6));
  EXPECT_EQ(ai->agent->speed, ai->chaseSpeed);
  EXPECT_TRUE(ai->agent->hasPath());
}

TEST_F(States, TheMusicFollowsTheLastGuardToChangeIt) {
  HidePlayerAway();
  // Read before any change of track, since the point is that switching tracks keeps the volume
  // that was set.
  const float volume = SFX::ins->Source_bg->volume();
  sm->SwitchState(sm->chaseState);
  EXPECT_EQ(Music(), "music_alert");
  GameObject* second = rt.Find("Room/Guard2");
  second->SetActive(true);
  Frames(1);  // its start-up enters idle: the normal track, though a chase goes on
  EXPECT_EQ(second->GetComponent<StateManager>()->current(), &second->GetComponent<StateManager>()->idleState);
  EXPECT_EQ(sm->current(), &sm->chaseState);
  EXPECT_EQ(Music(), "music_normal");
  EXPECT_FLOAT_EQ(SFX::ins->Source_bg->volume(), volume);  // at the volume it had
}

TEST_F(States, WhileAnyGuardAttacksTheLabelIsItsAlone) {
  GameObject* second = rt.Find("Room/Guard2");
  second->SetActive(true);
  Frames(1);
  StateManager* other = second->GetComponent<StateManager>();
  // The attack has to come first: it raises the override that holds back the label of the other
  // guard's chase.
  sm->SwitchState(sm->attackState);
  EXPECT_EQ(Label(), "Danger!!");
  other->SwitchState(other->chaseState);
  EXPECT_EQ(Label(), "Danger!!");  // the chase's "Caution!" is not let through
  EXPECT_TRUE(LabelShown());
  sm->SwitchState(sm->idleState);  // the attack ends: the label goes, chase or not
  EXPECT_FALSE(ui->stateOverride);
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(other->current(), &other->chaseState);
}

TEST_F(States, AHidingPlayerEndsTheAttackOrTheChase) {
  struct Case {
    const char* what;
    Vec3 player;
    std::vector<const char*> states;  // after each frame
  } cases[] = {
      {"within reach", {0, 1.08f, -5.0f}, {"Patrol"}},
      {"at arm's length and more", {0, 1.08f, -4.5f}, {"Chase", "Patrol"}},
  };
  // A hiding player at 1.47 is dropped from the attack straight to patrol in one frame. At 1.85,
  // beyond the 1.5 reach, the attack first falls back to a chase, which gives up on the next
  // frame.
  for (const Case& c : cases) {
    player->isHiding = false;
    PlacePlayer({0, 1.08f, -5.0f});
    sm->SwitchState(sm->attackState);
    PlacePlayer(c.player);
    player->isHiding = true;
    for (size_t i = 0; i < c.states.size(); ++i) {
      Frames(1);
      EXPECT_STREQ(sm->current()->name(), c.states[i]) << c.what << ", frame " << i + 1;
    }
    // The patrol that ends each case may have moved or turned the guard, and the distances of the
    // next case count from this spot.
    PlaceGuard({0, 0, -6}, 0);
  }
  player->isHiding = false;
}

TEST_F(States, TheDefeatStopsTheAttackingGuardForGood) {
  GameObject* second = rt.Find("Room/Guard2");
  second->SetActive(true);
  PlacePlayer({0, 1.08f, -5.0f});
  sm->SwitchState(sm->attackState);
  // Puts the alert track on by hand, so that the normal track found below proves the defeat
  // changed it.
  SFX::ins->ChangeMusic(SFX::ins->alert_music, 0.4f);
  player->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(ai->enabled());
  EXPECT_FALSE(sm->enabled());
  EXPECT_EQ(sm->current(), &sm->attackState);
  EXPECT_TRUE(ai->damager->activeSelf());
  EXPECT_EQ(Music(), "music_normal");
  EXPECT_TRUE(second->GetComponent<StateManager>()->enabled());
  player->SetEnabled(true);
}

TEST_F(States, AGuardWithOneWaypointStandsAndDoesNotLook) {
  ai->waypoints.resize(1);
  PlaceGuard({0, 0, -6}, 180);
  PlacePlayer({0, 1.08f, -2});  // in plain view
  SightDue();
  // The 100 frames that follow last 2 s, twice a normal pause, so an unchanged timer shows that
  // the idle state does not count at all with a single waypoint.
  const float paused = sm->idleState.pauseTime();
  Frames(100);
  EXPECT_EQ(sm->current(), &sm->idleState);
  EXPECT_EQ(GetField<float>(*ai, "fovTimer"), 10.0f);  // never called
  EXPECT_EQ(sm->idleState.pauseTime(), paused);
}

TEST_F(States, ACameraAlarmRunsToTheSpotStepsTheIndexBackAndRests) {
  HidePlayerAway();
  ai->waypointIndex = 2;
  const Vec3 spot{4, 0, 2};
  // The first alarm leaves the index at 2. The second one leaves the running alarm state before
  // entering it again, and that exit steps the index to 1; arriving at the spot exits once more
  // and gives 0.
  for (int alarms = 0; alarms < 2; ++alarms) {  // a second alarm exits and re-enters
    sm->SwitchState(sm->camAlarmState);
    ai->UpdateDestination(spot);
  }
  EXPECT_EQ(ai->waypointIndex, 1);
  EXPECT_TRUE(ai->anim->GetBool("Run"));
  EXPECT_EQ(ai->agent->speed, ai->chaseSpeed);
  int frames = 0;
  // Gives up after 600 frames, 12 s, so a guard that cannot reach the spot fails the test instead
  // of hanging it.
  while (sm->current() == &sm->camAlarmState && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(sm->current(), &sm->idleState) << "still running after " << frames << " frames";
  EXPECT_LE(glm::distance(guardObject->transform().position(), spot), 1.5f);
  EXPECT_EQ(ai->waypointIndex, 0);
  EXPECT_FALSE(ai->anim->GetBool("Run"));
}

TEST_F(States, APatrolWalksTheRoundOnTheMesh) {
  HidePlayerAway();
  std::vector<int> visited;
  for (int i = 0; i < 60 * 40 && visited.size() < 4; ++i) {
    BaseState* before = sm->current();
    Frames(1);
    // An arrival shows as a change from patrol to idle across one frame, which is why the state is
    // noted before the frame runs.
    if (before == &sm->patrolState && sm->current() == &sm->idleState) {
      // Arrived: at the waypoint it was sent to.
      const auto& w = ai->waypoints[size_t((ai->waypointIndex + 2) % 3)];
      EXPECT_LE(glm::distance(guardObject->transform().position(), w->transform().position()),
                ai->agent->stoppingDistance + 1e-3f);
      // The index already points at the next waypoint, so the one reached is one less, modulo 3:
      // index 1 gives 0 and index 0 gives 2. Adding 2 instead of subtracting 1 keeps the value
      // from going negative.
      visited.push_back((ai->waypointIndex + 2) % 3);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
}

}  // namespace
}  // namespace lf::test
