/*
 * Follows a lock that costs one tool from the interaction to its delayed unlock event. With the
 * tool held, Interact() takes it from the inventory, plays the sound, and two seconds of game time
 * later switches the collider off and fires the event. Without it, the game manager remembers the
 * lock, time stops and the requirement panel opens until the offer is declined or UnlockItemOnAd()
 * opens the lock for free. Two tests press the Interact button through the player; the others call
 * Interact() directly. Time scale, panel and controls are shared between these paths, so the tests
 * check them together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ToolFixture.h"
#include "items/LockRequireItem.h"
#include "items/Reveal.h"
#include "platform/render/ParticleEmitter.h"

namespace lf::test {
namespace {

class ToolLock : public ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    GameObject* o = rt.CreateObject("Lock");
    // This spot is where the fixture's player already looks, which lets a button press reach the
    // lock without any aiming.
    o->transform().SetPosition({0, 1.88f, -2});
    o->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.1f};
    lock = o->AddComponent<LockRequireItem>();
    lock->requireItem = ItemTypes::Crowbar;
    lock->itemSprite = Icon("crowbar");
    lock->unlockSound = Clip("unlock");
    // What the lock guards: loot that its unlock event shows.
    loot = rt.CreateObject("HiddenLoot");
    loot->SetActive(false);
    GameObject* cabinet = rt.CreateObject("Cabinet");
    cabinet->AddComponent<Reveal>()->targets.push_back(loot);
    // The method is given as a string, so the compiler does not notice if Reveal's method is
    // renamed.
    lock->onUnlockEvent.calls.push_back(SceneCall{cabinet, "", "Show", {}});
    Frames(1);
  }
  void Give(ItemTypes type, int n) {
    // Indexed by the enum's number, so the order must stay that of ItemTypes.
    static const char* icons[] = {"lockpick", "crowbar", "hammer", "key"};
    // Tools are gained one at a time: Give(Crowbar, 2) makes two updates and ends with an amount
    // of 2.
    for (int i = 0; i < n; ++i) inventory->ItemCountUpdate(type, 1, Icon(icons[int(type)]));
  }
  // The collider goes off together with the event and not at the unlock itself, so the tests use
  // it as a second sign that the delay has run out.
  bool ColliderOn() const { return lock->GetComponent<Collider>()->enabled(); }
  // Seconds of frames of 0.02 s.
  void Seconds(float s) { Frames(int(std::lround(s / 0.02f))); }

  LockRequireItem* lock = nullptr;
  GameObject* loot = nullptr;
};

struct HeldCase {
  const char* name;
  std::vector<std::pair<ItemTypes, int>> held;
  ItemTypes needed;
  bool opens;
  const char* recordsAfter;
  const char* firstSlotAfter;
  bool emptyShownAfter;
};

class ToolLockWithTools : public ToolLock, public ::testing::WithParamInterface<HeldCase> {};

// The button stays down for three frames, yet only one tool may go and only one sound may play.
// Opening and asking exclude each other, so the panel and the two sounds are all derived from the
// same flag.
TEST_P(ToolLockWithTools, OneInteractionTakesOneToolOfTheNeededTypeOrAsksForIt) {
  const HeldCase& c = GetParam();
  for (auto [type, n] : c.held) Give(type, n);
  lock->requireItem = c.needed;
  input.SetButton("Interact", true);
  Frames(3);
  input.SetButton("Interact", false);
  EXPECT_EQ(lock->isUnlocked, c.opens);
  EXPECT_EQ(Records(), c.recordsAfter);
  EXPECT_EQ(Shown(0), c.firstSlotAfter);
  EXPECT_EQ(emptyText->activeSelf(), c.emptyShownAfter);
  EXPECT_EQ(requirePanel->activeSelf(), !c.opens);
  EXPECT_EQ(PlaysOf("unlock"), c.opens ? 1 : 0);
  EXPECT_EQ(PlaysOf("wrong"), c.opens ? 0 : 1);
}

using T = ItemTypes;
// In TheKeyOfTwoTypesIsTaken the needed key is the second record. Taking the first record instead
// would leave "3:1", so the expected "1:1" shows that the type decides and not the position.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolLockWithTools,
    ::testing::Values(
        HeldCase{"TwoCrowbarsLeaveOne", {{T::Crowbar, 2}}, T::Crowbar, true, "1:1", "crowbar x1", false},
        HeldCase{"TheOnlyCrowbarGoesWithItsSlot", {{T::Crowbar, 1}}, T::Crowbar, true, "", "", true},
        HeldCase{"TheKeyOfTwoTypesIsTaken", {{T::Crowbar, 1}, {T::Key, 1}}, T::Key, true, "1:1", "crowbar x1", false},
        HeldCase{"ADifferentToolDoesNotOpen", {{T::Key, 1}}, T::Crowbar, false, "3:1", "key x1", false},
        HeldCase{"NoToolsAtAll", {}, T::LockPick, false, "", "", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(ToolLock, WithoutTheToolOneInteractionOpensThePanelAndStopsTheGame) {
  input.SetButton("Interact", true);
  Frames(5);  // still held: the stopped player makes no further calls
  EXPECT_FALSE(lock->isUnlocked);
  EXPECT_EQ(rt.time().timeScale, 0.0f);
  EXPECT_FALSE(pc->isControllable);
  // The manager has to hold on to the lock, because UnlockItemOnAd() takes no argument and opens
  // the one remembered here.
  EXPECT_EQ(gm->currentLockedItem.get(), lock);
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(requirePanel->activeSelf());
  EXPECT_EQ(PlaysOf("wrong"), 1);
  Image* shown = ui->requireItemImg.get();
  EXPECT_EQ(shown->sprite.name(), "crowbar");
  // The icon starts at 150 by 150 in the fixture, so this size shows that it was fitted to the
  // sprite.
  EXPECT_EQ(shown->GetComponent<RectTransform>()->sizeDelta, Vec2(128, 128));
}

// Leaving the panel takes two calls, DeclineOffer() and then PauseGame(false), and the checks
// describe the state after both.
TEST_F(ToolLock, DecliningHidesThePanelAndResumesWithTheLockStillShut) {
  lock->Interact();
  ui->DeclineOffer();
  gm->PauseGame(false);
  EXPECT_FALSE(requirePanel->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(rt.time().timeScale, 1.0f);
  EXPECT_TRUE(pc->isControllable);
  EXPECT_FALSE(lock->isUnlocked);
  // Longer than the two-second delay, so an unlock started by mistake would have shown itself by
  // now.
  Seconds(3);
  EXPECT_TRUE(ColliderOn());
  EXPECT_FALSE(loot->activeSelf());
}

TEST_F(ToolLock, TheRewardOpensTheLockWithoutTouchingTheInventoryAndTheEventFollowsTwoSecondsOfPlay) {
  Give(ItemTypes::Key, 1);
  lock->Interact();
  Seconds(1);  // the panel holds time still
  gm->UnlockItemOnAd();
  EXPECT_TRUE(lock->isUnlocked);
  // The key given at the start is still there, which shows that the reward path takes no tool.
  EXPECT_EQ(Records(), "3:1");
  EXPECT_EQ(PlaysOf("unlock"), 1);
  EXPECT_FALSE(requirePanel->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(rt.time().timeScale, 1.0f);
  EXPECT_TRUE(pc->isControllable);

  // 1.9 s is 95 frames, just short of the delay; the 10 frames that follow bring it to 2.1 s. The
  // second spent under the panel must not count, or the event would already have fired here.
  Seconds(1.9f);
  EXPECT_TRUE(ColliderOn());
  EXPECT_FALSE(loot->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(ColliderOn());
  EXPECT_TRUE(loot->activeSelf());
}

// The manager still refers to a lock that no longer exists when the reward arrives. Closing the
// panel and resuming time must not depend on it, or the player would stay frozen.
TEST_F(ToolLock, ARewardForALockThatIsGoneStillClosesThePanel) {
  lock->Interact();
  rt.Destroy(&lock->gameObject());
  Frames(1);
  gm->UnlockItemOnAd();
  EXPECT_FALSE(requirePanel->activeSelf());
  EXPECT_EQ(rt.time().timeScale, 1.0f);
  EXPECT_TRUE(pc->isControllable);
}

// Only played time adds up: 1 s before the pause and 0.9 s after it make 1.9 s, so the lock still
// waits, and another 0.2 s passes the two-second mark. The 5 s of paused frames count for nothing.
TEST_F(ToolLock, TheUnlockEventWaitsWhileTimeStandsStill) {
  Give(ItemTypes::Crowbar, 1);
  lock->Interact();
  Seconds(1);
  gm->PauseGame(true);
  Seconds(5);
  EXPECT_TRUE(ColliderOn());
  EXPECT_FALSE(loot->activeSelf());
  gm->PauseGame(false);
  Seconds(0.9f);
  EXPECT_TRUE(ColliderOn());
  Seconds(0.2f);
  EXPECT_FALSE(ColliderOn());
  EXPECT_TRUE(loot->activeSelf());
}

TEST_F(ToolLock, AnEmptyEventStillPlaysTheSoundAndSwitchesTheColliderOff) {
  lock->onUnlockEvent.calls.clear();
  Give(ItemTypes::Crowbar, 1);
  lock->Interact();
  EXPECT_EQ(PlaysOf("unlock"), 1);
  Seconds(2.1f);
  EXPECT_FALSE(ColliderOn());
  // Nothing calls Show any more, so the loot stays hidden although the delay has run out.
  EXPECT_FALSE(loot->activeSelf());
}

TEST_F(ToolLock, AnOpenedLockIgnoresFurtherInteractionsAndPlaysItsEffect) {
  auto* sparks = rt.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
  sparks->bursts = {{0, 12}};
  lock->unlockEffect = sparks;
  EXPECT_FALSE(sparks->isPlaying());
  // Two crowbars are needed for this check: with a single one, a repeated interaction would have
  // nothing to take and the records could not reveal it.
  Give(ItemTypes::Crowbar, 2);
  lock->Interact();
  EXPECT_TRUE(sparks->isPlaying());
  lock->Interact();
  lock->Interact();
  EXPECT_EQ(Records(), "1:1");
  EXPECT_EQ(PlaysOf("unlock"), 1);
  EXPECT_FALSE(requirePanel->activeSelf());
}

}  // namespace
}  // namespace lf::test
