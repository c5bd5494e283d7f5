/*
 * Moves trigger volumes into the player and checks the lives, sounds, death camera and lose screen
 * that follow. Moving a volume only changes its transform; the hit is counted when a frame runs
 * the physics, so the tests step at least once before they read the result. A volume must leave
 * before it can hit again, which is why repeated hits alternate between going in and coming out.
 * The fatal hit starts the camera blend and the two second wait that ends with the lose screen and
 * the cash being credited.
 */
#include <gtest/gtest.h>

#include "guards/GuardFixture.h"
#include "platform/physics/BoxCollider.h"
#include "player/CollectController.h"
#include "player/Damager.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

class Health : public GuardFixture {
 protected:
  void SetUp() override {
    // The base builds the level first, as the lookups below need its player. The recorded sounds
    // are cleared last, so the tests count none from the set-up.
    GuardFixture::SetUp();
    HidePlayerAway();
    health = player->GetComponent<HealthSystem>();
    ASSERT_NE(health, nullptr);
    camera = health->camTrans.get();
    ASSERT_NE(camera, nullptr);
    audio.Clear();
  }
  // A hit volume (or, without a Damager, any trigger) `away` from the player.
  GameObject* Volume(const char* name, bool damager, float away = 5) {
    GameObject* o = rt.CreateObject(name);
    if (damager) {
      auto* d = o->AddComponent<Damager>();
      d->deathText = std::string(name) + " got you";
      std::string error;
      EXPECT_TRUE(d->deathSound.Load("death", error)) << error;
    }
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.4f, 0.4f, 0.4f};
    // The box reaches only 0.2 from its centre, so at 5 units it starts well clear of the player
    // and creating it costs no life.
    o->transform().SetPosition(player->transform().position() + Vec3(away, 0, 0));
    return o;
  }
  // A fresh level, for tables whose cases each need one.
  void Restart() {
    // Running the set-up again also renews the health and camera pointers. A volume belongs to the
    // level it was made in, so each case creates its own after this call.
    GuardFixture::TearDown();
    Health::SetUp();
  }
  void Into(GameObject* o) { o->transform().SetPosition(player->transform().position()); }
  void Out(GameObject* o) { o->transform().SetPosition(player->transform().position() + Vec3(5, 0, 0)); }
  // Asks for the whole hierarchy, so a canvas under an inactive parent does not count as shown.
  bool LoseScreen() const { return rt.Find("HUD/PanelsCanvas/DeathCanvas")->activeInHierarchy(); }

  HealthSystem* health = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(Health, OnlyADamagerEnteringCostsALife) {
  GameObject* wall = Volume("Plain", false);
  Into(wall);
  Frames(2);
  EXPECT_EQ(health->totalLives, 3);
  GameObject* a = Volume("A", true);
  GameObject* b = Volume("B", true);
  Into(a);
  Into(b);
  Frames(1);  // both in one physics step: two lives
  EXPECT_EQ(health->totalLives, 1);
  Frames(50);  // staying inside costs nothing more
  EXPECT_EQ(health->totalLives, 1);
  Out(a);
  Frames(1);
  EXPECT_EQ(health->totalLives, 1);
  Into(a);  // back in: a new entry
  Frames(1);
  EXPECT_EQ(health->totalLives, 0);
  EXPECT_TRUE(health->isDead);
}

TEST_F(Health, TheLastHitStopsThePlayerAndNothingCountsAfterIt) {
  auto* collect = player->GetComponent<CollectController>();
  GameObject* d = Volume("Baton", true);
  // Three separate entries use up the three lives. Without the step outside, the second and third
  // would be no entry at all.
  for (int hit = 0; hit < 3; ++hit) {
    Into(d);
    Frames(1);
    Out(d);
    Frames(1);
  }
  ASSERT_TRUE(health->isDead);
  EXPECT_FALSE(player->enabled());
  EXPECT_FALSE(collect->enabled());
  EXPECT_EQ(rt.Find("HUD/HUDCanvas/DamageEffect")->child(1)->GetComponent<Text>()->GetText(), "Baton got you");
  EXPECT_EQ(PlaysOf("death"), 1);
  // Counts plays of every clip, so any sound at all from the extra hit would show.
  const size_t plays = audio.plays().size();
  Into(d);
  Frames(1);
  EXPECT_EQ(health->totalLives, 0);
  EXPECT_EQ(audio.plays().size(), plays);  // no hit sound, no second death
}

// The expected clip sits at the number of clips minus the lives before the hit. Five clips and
// three lives give 2, 3 and 4, the last three clips; two clips give -1, 0 and 1, where -1 wraps
// round to the last one.
TEST_F(Health, TheHitSoundsFollowTheLivesLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> clips;
    std::vector<std::string> played;  // one entry per hit; "" for silence
    bool warns;
  } cases[] = {
      {"a clip per life", {"hit", "hit_2", "hit_3"}, {"hit", "hit_2", "hit_3"}, false},
      {"more clips than lives", {"click", "grab", "hit", "hit_2", "hit_3"}, {"hit", "hit_2", "hit_3"}, false},
      {"too few clips", {"hit", "hit_2"}, {"hit_2", "hit", "hit_2"}, true},
      {"no clips", {}, {"", "", ""}, true},
  };
  for (const Case& c : cases) {
    Restart();
    health->getHitSounds.clear();
    for (const std::string& name : c.clips) {
      SoundClip clip;
      std::string error;
      ASSERT_TRUE(clip.Load(name, error)) << error;
      health->getHitSounds.push_back(clip);
    }
    Log::Clear();
    GameObject* d = Volume("Baton", true);
    std::vector<std::string> played;
    for (int hit = 0; hit < 3; ++hit) {
      audio.Clear();
      Into(d);
      Frames(1);
      Out(d);
      Frames(1);
      // Keeps only the clips used in the table, because the third hit is fatal and plays the death
      // sound as well.
      std::string heard;
      for (const auto& p : audio.plays())
        if (p.clip.rfind("hit", 0) == 0 || p.clip == "click" || p.clip == "grab") heard = p.clip;
      played.push_back(heard);
    }
    EXPECT_EQ(played, c.played) << c.what;
    EXPECT_EQ(health->totalLives, 0) << c.what << ": every hit costs its life";
    int warnings = 0;
    // Three hits with too few clips must still log a single warning, not one each.
    for (const LogLine& l : Log::Lines()) warnings += l.text.find("getHitSounds") != std::string::npos;
    EXPECT_EQ(warnings, c.warns ? 1 : 0) << c.what;
  }
}

TEST_F(Health, TheDeathCameraTakesThePoseOfHowThePlayerFell) {
  struct Case {
    bool crouching;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    Restart();
    player->isCrouching = c.crouching;
    const Vec3 expected = c.crouching ? health->deadCamEndCrouchPos : health->deadCamEndStandPos;
    // If both poses were equal, the check below could not tell which one was chosen.
    ASSERT_NE(health->deadCamEndCrouchPos, health->deadCamEndStandPos);
    GameObject* d = Volume("Baton", true);
    // One life left makes a single hit fatal.
    health->totalLives = 1;
    Into(d);
    Frames(1);
    ASSERT_TRUE(health->isDead);
    EXPECT_EQ(health->deadCamEndPos, expected) << (c.crouching ? "crouching" : "standing");
    Frames(60);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), expected), 0.01f);
    // The angles are blended as plain numbers toward (20, 0, 75).
    Vec3 e = camera->transform().localEulerAngles();
    // The blend closes in on its target, so the angles are compared with a tolerance.
    EXPECT_NEAR(e.x, health->deadCamEndRot.x, 0.5f);
    EXPECT_NEAR(e.z, health->deadCamEndRot.z, 0.5f);
  }
}

TEST_F(Health, TheLoseScreenComesTwoSecondsAfterTheFatalHitAndCreditsTheCashOnce) {
  // 40 is already saved and 25 is the level's tally, so the credited total is 65.
  DB::Cash(40);
  ui->UpdateTargetCash(25);
  GameObject* d = Volume("Baton", true);
  health->totalLives = 1;
  Into(d);
  Frames(1);  // the hit, and the first 0.02 s of the wait
  ASSERT_TRUE(health->isDead);
  // With the frame of the hit this makes 99 steps of 0.02 s, one short of the two seconds.
  Frames(98);  // 1.98 s
  EXPECT_FALSE(LoseScreen());
  EXPECT_FALSE(health->deathUiActive);
  EXPECT_EQ(DB::Cash(), 40);
  Frames(1);  // 2 s
  EXPECT_TRUE(LoseScreen());
  EXPECT_TRUE(health->deathUiActive);
  EXPECT_EQ(DB::Cash(), 65);
  // Another two seconds on the lose screen must not credit the tally a second time.
  Frames(100);
  EXPECT_EQ(DB::Cash(), 65);
}

}  // namespace
}  // namespace lf::test
