/*
 * Exercises a lock that opens when interact is held until the crosshair's gauge is full. The
 * gauge's fill amount is the progress itself: it rises while the player holds the button and looks
 * at the lock, and drains otherwise. A full gauge opens the lock, empties and hides the gauge, and
 * starts a delay of two seconds of game time before the event shows the loot. Hold() and Release()
 * set the button and run frames, so the tests express time as frame counts.
 */
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "items/LockTimedItem.h"
#include "items/Reveal.h"

namespace lf::test {
namespace {

// Frames of 0.02 s: the gauge rises or falls by 0.02 a frame at the
// default speed (two half-steps of 0.01).
class TimedLock : public ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    GameObject* o = rt.CreateObject("VaultLock");
    o->transform().SetPosition({0, 1.88f, -2});
    o->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.1f};
    lock = o->AddComponent<LockTimedItem>();
    lock->unlockSound = Clip("unlock");
    loot = rt.CreateObject("VaultLoot");
    loot->SetActive(false);
    GameObject* vault = rt.CreateObject("Vault");
    vault->AddComponent<Reveal>()->targets.push_back(loot);
    lock->onUnlockEvent.calls.push_back(SceneCall{vault, "", "Show", {}});
    Frames(1);
  }
  // The button stays down after the call returns, so Hold(49) followed by Hold(2) is one unbroken
  // hold of 51 frames.
  void Hold(int frames) {
    input.SetButton("Interact", true);
    Frames(frames);
  }
  void Release(int frames) {
    input.SetButton("Interact", false);
    Frames(frames);
  }
  float Fill() const { return gauge->GetFillAmount(); }

  LockTimedItem* lock = nullptr;
  GameObject* loot = nullptr;
};

// 25 frames fill 0.5 and 20 frames drain 0.4 of it. The last 6 frames could drain 0.12 but only
// 0.1 is left, so the fill must stop at exactly 0, which also hides the gauge and ends the
// attempt.
TEST_F(TimedLock, HalfASecondFillsHalfTheGaugeAndHalfASecondDrainsIt) {
  Hold(25);
  EXPECT_NEAR(Fill(), 0.5f, 1e-3);
  EXPECT_TRUE(gaugeBox->activeSelf());
  Release(20);
  EXPECT_NEAR(Fill(), 0.1f, 1e-3);
  EXPECT_TRUE(gaugeBox->activeSelf());
  Release(6);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_FALSE(gaugeBox->activeSelf());
  EXPECT_FALSE(lock->startUnlocking);
  EXPECT_FALSE(lock->isUnlocked);
}

// Progress is kept while it drains: 0.5 less 10 frames is 0.3, and 10 more held frames bring it
// back to 0.5.
TEST_F(TimedLock, HoldingAgainGoesOnFromWhatIsLeft) {
  Hold(25);
  Release(10);
  EXPECT_NEAR(Fill(), 0.3f, 1e-3);
  Hold(10);
  EXPECT_NEAR(Fill(), 0.5f, 1e-3);
}

TEST_F(TimedLock, LookingAwayDrainsTheGaugeLikeLettingGo) {
  Hold(25);
  // The button is still down; only the view leaves the lock. The attempt stays open as long as
  // some fill remains.
  player->transform().RotateYaw(90);
  Frames(10);
  EXPECT_NEAR(Fill(), 0.3f, 1e-3);
  EXPECT_TRUE(lock->startUnlocking);
}

TEST_F(TimedLock, AFullGaugeOpensTheLockAndTheEventFollowsTwoSecondsLater) {
  // 49 frames give 0.98, one frame short of full. Two more leave a spare frame, since a gauge
  // filled late in a frame opens the lock only in the next one.
  Hold(49);
  EXPECT_FALSE(lock->isUnlocked);
  Hold(2);
  EXPECT_TRUE(lock->isUnlocked);
  EXPECT_EQ(PlaysOf("unlock"), 1);
  EXPECT_FALSE(lock->GetComponent<Collider>()->enabled());
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_FALSE(gaugeBox->activeSelf());
  Hold(5);
  EXPECT_FALSE(lock->startUnlocking) << "the frame after the unlock finds the gauge empty";
  EXPECT_FALSE(gaugeBox->activeSelf());
  EXPECT_EQ(PlaysOf("unlock"), 1);
  Release(85);  // 1.8 s after the unlock
  EXPECT_FALSE(loot->activeSelf());
  // Together with the 90 frames before it, this makes 105 frames or 2.1 s, just past the delay.
  Release(15);
  EXPECT_TRUE(loot->activeSelf());
}

struct FullCase {
  const char* name;
  bool heldNextFrame;
  bool opens;
  float fillAfter;
};

class TimedLockFilledBySecondHalfStep : public TimedLock, public ::testing::WithParamInterface<FullCase> {};

// A gauge filled by the second half-step of a frame opens the lock in the
// next frame only if interact is still held then.
TEST_P(TimedLockFilledBySecondHalfStep, OpensOnlyIfStillHeld) {
  // A first held frame gets the unlocking under way; the 0.02 it fills is then overwritten.
  Hold(1);
  gauge->SetFillAmount(0.985f);  // this frame: 0.995 after the first half-step, full after the second
  Hold(1);
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_FALSE(lock->isUnlocked);
  input.SetButton("Interact", GetParam().heldNextFrame);
  Frames(1);
  EXPECT_EQ(lock->isUnlocked, GetParam().opens);
  EXPECT_NEAR(Fill(), GetParam().fillAfter, 1e-4);
}

// Held opens the lock and resets the gauge to 0. LetGo drains one frame's worth from the full
// gauge, 1 - 0.02 = 0.98, and the lock stays shut.
INSTANTIATE_TEST_SUITE_P(Cases, TimedLockFilledBySecondHalfStep,
                         ::testing::Values(FullCase{"Held", true, true, 0.0f},
                                           FullCase{"LetGo", false, false, 0.98f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedLock, TheEventNeverFiresWhileTimeStandsStill) {
  Hold(51);
  // Asserted because a lock that never opened would also keep the loot hidden, and the next check
  // would prove nothing.
  ASSERT_TRUE(lock->isUnlocked);
  Release(1);
  rt.time().timeScale = 0;
  Frames(300);
  EXPECT_FALSE(loot->activeSelf());
  rt.time().timeScale = 1;
  Frames(110);
  EXPECT_TRUE(loot->activeSelf());
}

// The first 10 frames fill about 0.2. The 50 stopped frames would add 1.0 and open the lock if
// they counted, so a limit of 0.25 is tight enough to catch them.
TEST_F(TimedLock, WhileTimeStandsStillHoldingFillsNothing) {
  Hold(10);
  rt.time().timeScale = 0;
  Hold(50);
  EXPECT_FALSE(lock->isUnlocked);
  EXPECT_LT(Fill(), 0.25f);
}

}  // namespace
}  // namespace lf::test
