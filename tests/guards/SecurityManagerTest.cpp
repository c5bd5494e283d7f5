/*
 * Checks an alert from start to end by moving the player in and out of the cameras' volumes and
 * reading the results against game time. A camera that sees the player marks itself as fired and
 * starts the security manager's alert, which shows in the panel, siren and music; when the alert
 * ends, the last camera to fire is made ready again. Time passes only while frames run, at 0.02 s
 * each, so the order of moves, frame counts and readings decides what each check sees.
 */
#include <gtest/gtest.h>

#include "guards/SecurityFixture.h"
#include "guards/CameraLed.h"
#include "platform/core/Format.h"
#include "platform/render/MeshRenderer.h"

namespace lf::test {
namespace {

class Alarm : public SecurityFixture {};

// What the HUD, the siren, the music and the camera show along an alert.
TEST_F(Alarm, AnAlertRunsItsSirenPhaseThenItsQuietPhaseThenEnds) {
  ASSERT_EQ(SecurityManager::ins.get(), security);
  StandInside(west);
  // Read after the two frames StandInside runs, so it can lag the real firing slightly. The steps
  // below keep 0.1 s away from the changes at 5 s and 10 s to leave room for that.
  const double fired = rt.time().time;
  ASSERT_TRUE(west->alarmUpdated) << "the camera did not see the player";
  StandClear();
  struct Step {
    double at;  // seconds since the camera fired
    bool panelShown, alarmOnBool, sirenPlaying, cameraFired, alertOn;
    const char* music;
  };
  const Step steps[] = {
      {0.1, true, false, true, true, true, "music_alert"},
      {4.9, true, false, true, true, true, "music_alert"},
      {5.1, true, true, false, true, true, "music_alert"},
      {9.9, true, true, false, true, true, "music_alert"},
      {10.1, false, false, false, false, false, "music_normal"},
  };
  for (const Step& s : steps) {
    // Time cannot run backwards, so the steps must stay in rising order of `at`. The first, at 0.1
    // s, still lies ahead after the 0.04 s that StandClear took.
    RunUntil(fired, s.at);
    SCOPED_TRACE(platform::Format("{} s after the camera fired", s.at));
    EXPECT_EQ(panel->activeSelf(), s.panelShown);
    EXPECT_EQ(AlarmOnBool(), s.alarmOnBool);
    EXPECT_EQ(siren->isPlaying(), s.sirenPlaying);
    EXPECT_EQ(west->alarmUpdated, s.cameraFired);
    EXPECT_EQ(security->alertOn(), s.alertOn);
    EXPECT_EQ(Music(), s.music);
  }
  EXPECT_EQ(PlaysOf("siren"), 1);
}

TEST_F(Alarm, ASecondCameraRestartsTheAlertAndOnlyItIsMadeReady) {
  StandInside(west);
  StandClear();
  Frames(150);  // three seconds into the alert
  StandInside(east);
  const double second = rt.time().time;
  StandClear();
  EXPECT_EQ(security->detector(), east);
  EXPECT_EQ(PlaysOf("siren"), 2) << "the siren did not start over";
  // East fired about 3.08 s after west, so this is nearly 8 s after the first firing. The siren
  // phase would be over by now unless the second camera had set the clock back.
  RunUntil(second, 4.9);
  EXPECT_TRUE(security->alarmOn()) << "the clock did not go back to 0";
  RunUntil(second, 10.1);
  EXPECT_FALSE(security->alertOn());
  EXPECT_FALSE(east->alarmUpdated);
  EXPECT_TRUE(west->alarmUpdated) << "the first camera was made ready too";
  // The first camera never raises the alarm again.
  StandInside(west);
  EXPECT_FALSE(security->alertOn());
  EXPECT_EQ(PlaysOf("siren"), 2);
}

TEST_F(Alarm, ACameraNeverFiresTwiceInItsOwnAlert) {
  StandInside(west);
  const double fired = rt.time().time;
  // Each crossing takes 2 + 40 + 2 frames, or 0.88 s, so all four fit into about 3.5 s, inside the
  // siren phase. Had the last one restarted the clock, the alarm would still be on at 5.1 s.
  for (int crossing = 0; crossing < 4; ++crossing) {
    StandClear();
    Frames(40);
    StandInside(west);
  }
  StandClear();
  EXPECT_EQ(PlaysOf("siren"), 1);
  RunUntil(fired, 5.1);
  EXPECT_FALSE(security->alarmOn()) << "a crossing restarted the clock";
  Frames(300);  // the alert ran out: the camera is ready again
  EXPECT_FALSE(west->alarmUpdated);
  StandInside(west);
  EXPECT_TRUE(security->alertOn());
  EXPECT_EQ(PlaysOf("siren"), 2);
}

TEST_F(Alarm, AHiddenPlayerCannotSetOffACamera) {
  cc->SetEnabled(false);  // what a hiding spot does to the capsule
  StandInside(west);
  EXPECT_FALSE(west->alarmUpdated);
  EXPECT_FALSE(security->alertOn());
}

TEST_F(Alarm, TheEndOfAnAlertSwitchesTheMusicToNormalWhateverPlays) {
  StandInside(east);
  StandClear();
  sfx->ChangeMusic(sfx->normal_music, 0.5f);  // a guard went back to patrol
  sfx->ChangeMusic(sfx->alert_music, 0.5f);   // another one chases
  // 520 frames are 10.4 s, just past the end of the alert, which finds the alert music playing
  // again.
  Frames(520);
  EXPECT_EQ(Music(), "music_normal");
  EXPECT_NEAR(sfx->Source_bg->volume(), 0.5f, 1e-6) << "the music volume changed";
}

// A camera's lamp blinks while the alert it raised runs, and only then.
TEST_F(Alarm, TheLampBlinksDuringItsOwnAlert) {
  auto lamp = [&](CameraLookout* lookout) {
    GameObject* o = rt.CreateObject("Lamp");
    auto* led = o->AddComponent<CameraLed>();
    led->lookout = lookout;
    led->led = o->AddComponent<MeshRenderer>();
    return led;
  };
  CameraLed* westLamp = lamp(west);
  CameraLed* eastLamp = lamp(east);
  // Watches a lamp for 50 frames, or one second, and returns the frames it was lit and the times
  // it switched. `was` is read before the first frame, so a switch in that frame counts too.
  auto blinks = [&](CameraLed* l) {
    int on = 0, changes = 0;
    bool was = l->lit();
    for (int i = 0; i < 50; ++i) {
      Frames(1);
      on += l->lit();
      changes += l->lit() != was;
      was = l->lit();
    }
    return std::pair{on, changes};
  };
  EXPECT_EQ(blinks(westLamp).first, 0) << "lit before any alert";
  StandInside(west);
  StandClear();
  auto [on, changes] = blinks(westLamp);
  // The two bounds rule out a lamp that stays dark or stays lit, and the four changes rule out one
  // long flash.
  EXPECT_GT(on, 10);
  EXPECT_LT(on, 40);
  EXPECT_GE(changes, 4) << "lit, but not blinking";
  EXPECT_EQ(eastLamp->lit(), false);
  EXPECT_EQ(westLamp->led->emissive, westLamp->lit() ? westLamp->alertGlow : westLamp->watchGlow);
  Frames(500);
  EXPECT_EQ(blinks(westLamp).first, 0) << "lit after its alert";
}

}  // namespace
}  // namespace lf::test
