/*
 * Puts a wardrobe in front of the player and checks hiding in it and leaving it again. The spot is
 * loaded from scene text, so its references and colliders are wired as in a level. Cases use it
 * either through the held Interact button, which goes by way of the collector's aim, or by calling
 * Interact directly. Each use flips the player between hidden and out, then locks the spot for one
 * second of game time, so cases run more than 50 frames of 0.02 s between two uses.
 */
#include <gtest/gtest.h>

#include <vector>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "guards/HidableItem.h"
#include "levels/GameManager.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/core/SceneLoader.h"
#include "player/PlayerFixture.h"

namespace lf::test {
namespace {

// A wardrobe 2.5 units ahead of the player: its door panel carries the spot
// and its collider; the hide points are inside, facing out through the
// panel, the crouch point lower down.
class Hiding : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    gm = AddGameManager();
    for (const char* name : {"Joystick", "Buttons"}) hudParts.push_back(rt.CreateObject(name, &ui->gameObject()));
    // The spot hides whatever the UI lists here, so the stand-alone parts have to be registered
    // before the first use.
    for (GameObject* o : hudParts) ui->hidableUI.push_back(Ref<GameObject>(o));

    spot = Place(kWardrobe);
    // Stops SetUp if the scene text did not load, as the lines below read through the pointer.
    ASSERT_NE(spot, nullptr);
    stand = spot->gameObject().Find("HideStand");
    crouch = spot->gameObject().Find("HideCrouch");
    blocker = spot->gameObject().Find("Inside")->GetComponent<BoxCollider>();
    Settle();
  }

  // The wardrobe as a scene would hold it.
  static constexpr const char* kWardrobe = R"({"objects": [
    {"name": "Wardrobe", "position": [0, 1.05, -2.5],
     "components": [
       {"type": "BoxCollider", "size": [1.2, 2.1, 0.06]},
       {"type": "HidableItem", "hidePointStand": "./HideStand", "hidePointCrouch": "./HideCrouch",
        "hiddenColliders": ["./Inside"], "interactSound": "hide", "interactEffect": "./Puff"}],
     "children": [
       {"name": "HideStand", "position": [0, 0.03, -0.5], "rotation": [0, 180, 0]},
       {"name": "HideCrouch", "position": [0.1, -0.22, -0.6], "rotation": [0, 90, 0]},
       {"name": "Inside", "position": [0, 0, -0.6],
        "components": [{"type": "BoxCollider", "enabled": false, "size": [1.0, 2.0, 0.8]}]},
       {"name": "Puff", "components": [{"type": "ParticleEmitter", "bursts": [{"time": 0, "count": 12}],
                                         "startLifetime": 0.5}]}]}]})";

  // Loads the scene text and hands its first root over to the runtime. Returns null if nothing was
  // loaded, which the caller has to check.
  HidableItem* Place(const char* text) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    EXPECT_TRUE(SceneLoader(rt).LoadText(text, "scenes/Wardrobe.json", roots, error)) << error;
    if (roots.empty()) return nullptr;
    // The raw pointer stays valid after the move below: only the ownership passes to the runtime,
    // the object stays where it is.
    GameObject* o = roots.front().get();
    rt.AdoptRoot(std::move(roots.front()));
    rt.RefreshTree(*o);
    return o->GetComponent<HidableItem>();
  }

  bool UIShown() const {
    // One inactive part is enough for the answer to be false.
    for (GameObject* o : hudParts)
      if (!o->activeSelf()) return false;
    return true;
  }

  GameManager* gm = nullptr;
  HidableItem* spot = nullptr;
  GameObject* stand = nullptr;
  GameObject* crouch = nullptr;
  BoxCollider* blocker = nullptr;
  std::vector<GameObject*> hudParts;
};

TEST_F(Hiding, AHeldButtonTogglesOncePerDelay) {
  // The button acts on the object aimed at, so without this aim the loop below would record no
  // change at all.
  ASSERT_EQ(collector->interactiveObject.get(), spot) << "the player does not aim at the spot";
  input.SetButton("Interact", true);
  std::vector<double> changes;
  bool was = pc->isHiding;
  const double start = rt.time().time;
  // 130 frames are 2.6 s: room for changes near 0.02, 1.02 and 2.04 s, but not for a fourth near
  // 3.06 s.
  for (int i = 0; i < 130; ++i) {
    Frames(1);
    if (pc->isHiding != was) {
      changes.push_back(rt.time().time - start);
      // Out of the wardrobe the player faces the room; turn back to it.
      if (!pc->isHiding) player->transform().SetRotation(Quat(1, 0, 0, 0));
    }
    EXPECT_EQ(spot->occupied(), pc->isHiding);
    was = pc->isHiding;
  }
  // In at once, out a second later (aiming at the panel from inside), in again.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.02, 1e-6);
  // The tolerance of 0.03 s allows for one extra frame of 0.02 s before the delay counts as over.
  EXPECT_NEAR(changes[1] - changes[0], 1.0, 0.03);
  EXPECT_NEAR(changes[2] - changes[1], 1.0, 0.03);
  EXPECT_EQ(PlaysOf("hide"), 3);
}

TEST_F(Hiding, EntryUsesTheCrouchPointWhenCrouchingAndTheStandPointsFacing) {
  struct Case {
    bool crouching;
    GameObject* point;
  };
  for (Case c : {Case{false, stand}, Case{true, crouch}}) {
    SCOPED_TRACE(c.crouching ? "crouching" : "standing");
    pc->isCrouching = c.crouching;
    // Pitch value and camera angle are both set away from level, because entry has to reset the
    // two together; otherwise the next look would start from a stale pitch.
    pc->rotation = 25;
    camera->transform().SetLocalEulerAngles({-25, 0, 0});
    const Vec3 before = player->transform().position();
    spot->Interact();
    EXPECT_TRUE(pc->isHiding);
    EXPECT_EQ(player->transform().position(), c.point->transform().position());
    // Compared with the stand point in both cases: the crouch point is turned by 90 degrees, so
    // taking the facing from it would fail here.
    EXPECT_NEAR(glm::length(player->transform().forward() - stand->transform().forward()), 0, 1e-5);
    EXPECT_EQ(pc->rotation, 0);
    EXPECT_EQ(camera->transform().localEulerAngles(), Vec3(0, 0, 0)) << "the view is not level";
    EXPECT_FALSE(cc->enabled());
    // 55 frames are 1.1 s, enough for the lock of one second to run out before the next use.
    Frames(55);
    spot->Interact();
    EXPECT_FALSE(pc->isHiding);
    EXPECT_EQ(player->transform().position(), before);
    Frames(55);
  }
}

TEST_F(Hiding, LeavingRestoresThePositionButNotTheFacing) {
  const Vec3 before = player->transform().position();
  spot->Interact();
  Frames(55);
  // Changes both facing and pitch after entry, so that values kept on leaving differ from the
  // level view that entry set.
  pc->PlayerRotation(3, -1);  // look around while hidden
  const Vec3 looked = player->transform().forward();
  const float pitch = pc->rotation;
  const Vec3 camAngles = camera->transform().localEulerAngles();
  ASSERT_NE(pitch, 0);
  spot->Interact();
  EXPECT_EQ(player->transform().position(), before);
  EXPECT_NEAR(glm::length(player->transform().forward() - looked), 0, 1e-5) << "the facing was restored";
  EXPECT_EQ(pc->rotation, pitch) << "leaving touched the pitch";
  EXPECT_EQ(camera->transform().localEulerAngles(), camAngles);
  EXPECT_TRUE(cc->enabled());
}

TEST_F(Hiding, WhileHiddenThePlayerStaysPutAndTheSceneChanges) {
  spot->Interact();
  const Vec3 inside = player->transform().position();
  EXPECT_FALSE(UIShown());
  // The scene has this collider disabled; it is on only while the player hides.
  EXPECT_TRUE(blocker->enabled());
  input.SetAxis("Joystick", {0, 1});
  Frames(30);
  input.SetAxis("Joystick", {0, 0});
  EXPECT_EQ(player->transform().position(), inside) << "moved while hidden";
  // With the 30 frames before, 1.2 s have passed since entry, so the spot accepts the use that
  // leaves.
  Frames(30);
  spot->Interact();
  EXPECT_TRUE(UIShown());
  EXPECT_FALSE(blocker->enabled());
  EXPECT_TRUE(cc->enabled());
}

// The spot puts the view where it wants it, standing or crouched: the crouch
// button changes nothing while hidden, and works again once out.
TEST_F(Hiding, CrouchingWhileHiddenLeavesTheViewWhereTheSpotPutIt) {
  for (bool crouched : {false, true}) {
    SCOPED_TRACE(crouched ? "entered crouched" : "entered standing");
    // Taps only if needed: the first round ends with the player crouched, which is already what
    // the second one wants.
    if (pc->isCrouching != crouched) Tap("CrouchBtn");
    Frames(60);
    ASSERT_EQ(pc->isCrouching, crouched);
    spot->Interact();
    Frames(30);
    // Taken after the camera has had 30 frames to settle, so that only the crouch button could
    // account for a difference.
    const Vec3 view = camera->transform().position();
    Tap("CrouchBtn");
    Frames(60);
    EXPECT_EQ(pc->isCrouching, crouched);
    EXPECT_NEAR(glm::distance(camera->transform().position(), view), 0.0f, 1e-4f) << "the view moved while hidden";
    Frames(30);
    spot->Interact();
    Frames(5);
    Tap("CrouchBtn");
    EXPECT_EQ(pc->isCrouching, !crouched) << "the crouch button does not work after leaving";
    Frames(60);
  }
}

TEST_F(Hiding, EachUsePlaysTheSoundAndTheEffectWhenThereIsOne) {
  ParticleEmitter* effect = spot->gameObject().Find("Puff")->GetComponent<ParticleEmitter>();
  for (int use = 1; use <= 2; ++use) {
    spot->Interact();
    EXPECT_EQ(PlaysOf("hide"), use);
    EXPECT_EQ(effect->particleCount(), 12);
    // 60 frames are 1.2 s, which outlasts both the particles' 0.5 s and the lock, so each use
    // starts from zero particles and is accepted.
    Frames(60);
    EXPECT_EQ(effect->particleCount(), 0);
  }
  // Without an effect the use still sounds.
  rt.Destroy(&effect->gameObject());
  // Gives the destruction a frame to take effect before the spot is used without its effect.
  Frames(1);
  spot->Interact();
  EXPECT_EQ(PlaysOf("hide"), 3);
  // The third use goes in again, after one in and one out, so the missing effect has not kept the
  // spot from working.
  EXPECT_TRUE(pc->isHiding);
}

TEST_F(Hiding, TheLockOutStandsStillWhileTheGameIsPaused) {
  spot->Interact();
  rt.time().timeScale = 0;
  // 100 frames would be 2 s, twice the lock, if it did not count in scaled time.
  Frames(100);
  spot->Interact();
  EXPECT_TRUE(pc->isHiding) << "the delay ran out at time scale 0";
  rt.time().timeScale = 1;
  // 51 frames are 1.02 s, just over the full lock, since the paused frames took nothing off it.
  Frames(51);
  spot->Interact();
  EXPECT_FALSE(pc->isHiding);
}

}  // namespace
}  // namespace lf::test
