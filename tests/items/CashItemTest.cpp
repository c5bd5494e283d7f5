/*
 * Checks what taking loot does to the tally, the item and the HUD. Interacting with a plain item
 * adds a random amount to `tarAchieved` at once, turns its collider off and starts its flight to
 * the camera, where it is destroyed. A golden item opens an offer instead and is paid out only
 * through the level manager's reward call. Some tests hold the Interact button and aim the
 * camera's ray, while others call Interact directly.
 */
#include <gtest/gtest.h>

#include <set>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "player/PlayerFixture.h"

namespace lf::test {
namespace {

class Cash : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    controls = rt.CreateObject("ControlsCanvas");
    offer = rt.CreateObject("GoldCashItemCanvas");
    offer->SetActive(false);
    ui->ControlsCanvas = controls;
    ui->GoldCashItemCanvas = offer;
    // Far above what any test here collects, so the tally never reaches the target.
    ui->targetCash = 1000000;
    gm = AddGameManager();
    Frames(1);
  }
  // Loot at eye height, `distance` ahead of the camera.
  CashItem* Loot(const std::string& name, int minValue, int maxValue, float distance = 2, float x = 0) {
    GameObject* o = rt.CreateObject(name);
    o->transform().SetPosition({x, 1.88f, -distance});
    o->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    auto* item = o->AddComponent<CashItem>();
    item->minValue = minValue;
    item->maxValue = maxValue;
    return item;
  }
  // What one interaction with a fresh item adds to the tally.
  int Draw(int minValue, int maxValue) {
    CashItem* item = Loot("Loot", minValue, maxValue, 50);
    // The tally keeps growing over repeated draws, so the amount is taken as a difference.
    const int before = ui->tarAchieved;
    item->Interact();
    rt.Destroy(&item->gameObject());
    return ui->tarAchieved - before;
  }

  GameManager* gm = nullptr;
  GameObject* controls = nullptr;
  GameObject* offer = nullptr;
};

TEST_F(Cash, EqualBoundsGiveThatAmount) {
  // The upper bound is otherwise left out, which would make 40 to 40 an empty range; equal bounds
  // must still give 40.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Draw(40, 40), 40);
}

TEST_F(Cash, TheUpperBoundIsNeverGiven) {
  std::set<int> seen;
  // With even draws, the chance that 400 of them miss a given one of the ten values is 0.9^400,
  // far below one in a billion, so the exact checks on the set hold in practice.
  for (int i = 0; i < 400; ++i) seen.insert(Draw(10, 20));
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(Cash, HeldInteractCollectsOnceAndTheItemFliesToTheCamera) {
  CashItem* item = Loot("Stack", 30, 30);
  // Turns false once the object is destroyed, so the end of the flight can be checked without
  // touching the dead item.
  Ref<GameObject> object(&item->gameObject());
  input.SetButton("Interact", true);
  Frames(1);
  EXPECT_EQ(ui->tarAchieved, 30);
  EXPECT_TRUE(item->moveNow);
  EXPECT_FALSE(item->GetComponent<Collider>()->enabled());
  EXPECT_EQ(PlaysOf("grab"), 1);

  const Vec3 cam = camera->transform().position();
  const Vec3 p0 = item->transform().position();
  Frames(1);
  // One flight step: 0.02 x 20 of the way.
  EXPECT_NEAR(glm::length(item->transform().position() - glm::mix(p0, cam, 0.4f)), 0, 1e-4);
  EXPECT_NEAR(item->distance, glm::length(cam - item->transform().position()), 1e-4);
  // Each step leaves 0.6 of the gap, so the item never lands exactly on the camera. After 11 steps
  // 0.6^11, under 0.4 % of the gap, is left, and the item must count as arrived by then.
  Frames(10);
  EXPECT_FALSE(object);  // arrived and gone
  EXPECT_EQ(ui->tarAchieved, 30);
  EXPECT_EQ(PlaysOf("grab"), 1);
}

TEST_F(Cash, HoldingInteractAcrossTwoItemsCollectsBoth) {
  Loot("Left", 30, 30, 2, -1);
  Loot("Right", 70, 70, 2, 1);
  // About 26.6 degrees, the angle to an item 1 to the side and 2 ahead. The player turns left by
  // it, then right by twice as much, with the button held throughout.
  const float turn = glm::degrees(std::atan2(1.0f, 2.0f));
  player->transform().RotateYaw(-turn);
  input.SetButton("Interact", true);
  Frames(3);
  EXPECT_EQ(ui->tarAchieved, 30);
  player->transform().RotateYaw(2 * turn);
  Frames(3);
  EXPECT_EQ(ui->tarAchieved, 100);
  EXPECT_EQ(PlaysOf("grab"), 2);
}

TEST_F(Cash, TheRayPassesACollectedItemToTheOneBehind) {
  Loot("Front", 30, 30, 1.5f);
  Loot("Back", 70, 70, 2.5f);
  input.SetButton("Interact", true);
  Frames(1);
  EXPECT_EQ(ui->tarAchieved, 30);
  // Front is still in flight, but its collider went off when it was taken, so this frame's ray
  // reaches Back.
  Frames(1);
  EXPECT_EQ(ui->tarAchieved, 100);
}

TEST_F(Cash, AGoldenItemOpensTheOfferAndAddsNothingUntilTheReward) {
  // With the upper bound left out, 300 to 301 can only give 300, which makes the reward exact.
  CashItem* gold = Loot("GoldBar", 300, 301);
  gold->isGoldenItem = true;
  input.SetButton("Interact", true);
  Frames(3);
  input.SetButton("Interact", false);
  EXPECT_EQ(ui->tarAchieved, 0);
  EXPECT_FALSE(pc->isControllable);
  EXPECT_EQ(gm->currentCashItem.get(), gold);
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_TRUE(gold->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(gold->moveNow);
  EXPECT_EQ(PlaysOf("grab"), 0);

  // The reward clears the golden flag and takes the item like plain loot: tally, flight and sound
  // all follow from this one call.
  gm->GoldCashItemOnAd();
  EXPECT_FALSE(gold->isGoldenItem);
  EXPECT_EQ(ui->tarAchieved, 300);
  EXPECT_TRUE(gold->moveNow);
  EXPECT_EQ(PlaysOf("grab"), 1);
  EXPECT_TRUE(pc->isControllable);
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(Cash, WithoutALevelManagerTheItemIsStillTakenButAddsNothing) {
  gm->gameObject().SetActive(false);
  rt.Destroy(&gm->gameObject());
  // Lets the destruction finish, so the item finds no manager when it is used.
  Frames(1);
  CashItem* item = Loot("Stack", 30, 30);
  item->Interact();
  Frames(2);
  EXPECT_EQ(ui->tarAchieved, 0);
  EXPECT_TRUE(item->moveNow);
  EXPECT_FALSE(item->GetComponent<Collider>()->enabled());
}

}  // namespace
}  // namespace lf::test
