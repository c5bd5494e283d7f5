/*
 * Aims the player's interaction ray at boxes in front of the camera and checks which component
 * takes the focus, when the on-screen button shows, how uses are counted and what lights up. The
 * helpers place a box and put a use counter on it; the tests then turn the player or change the
 * input, run frames, and read the collector, the button and the counter. Changes made between
 * frames are only seen by the next one, so the number of frames run after each change decides the
 * expected counts.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "items/Highlightable.h"
#include "items/Item.h"
#include "platform/render/MeshRenderer.h"

namespace lf::test {
namespace {

// An interactable that counts its uses.
class Counter : public Item {
  LF_COMPONENT(Counter)
 public:
  int calls = 0;
  void Interact() override { ++calls; }
};

class Ray : public PlayerFixture {
 protected:
  // A small box at eye height, `distance` in front of the camera.
  GameObject* Thing(const std::string& name, float distance, float x = 0) {
    GameObject* o = rt.CreateObject(name);
    // Eye height is the player's 1.08 plus the camera's local 0.8. Forward is -z, so a positive
    // distance lies ahead.
    o->transform().SetPosition({x, 1.88f, -distance});
    o->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    return o;
  }
  Counter* Item(const std::string& name, float distance, float x = 0) {
    return Thing(name, distance, x)->AddComponent<Counter>();
  }
  bool Aiming() const { return interactButton->activeSelf(); }
};

TEST_F(Ray, FindsTheInteractableInFrontAndShowsTheButton) {
  Counter* item = Item("Item", 2);
  Frames(2);
  EXPECT_EQ(collector->interactiveObject.get(), item);
  EXPECT_TRUE(Aiming());
  EXPECT_EQ(item->calls, 0);  // looking is not using
}

TEST_F(Ray, AWallHidesWhatIsBehindIt) {
  Counter* item = Item("Item", 2);
  GameObject* wall = Thing("Wall", 1);
  // The 0.3 box becomes 3 x 3 x 0.3, with its near face at 0.85, well before the item's at 1.85.
  wall->transform().SetLocalScale({10, 10, 1});
  Frames(2);
  EXPECT_FALSE(collector->interactiveObject);
  EXPECT_FALSE(Aiming());
  // Interact stays held from here on, so the single frame after the wall goes must both find the
  // item and use it.
  input.SetButton("Interact", true);
  Frames(3);
  EXPECT_EQ(item->calls, 0);
  wall->SetActive(false);
  Frames(1);
  EXPECT_EQ(collector->interactiveObject.get(), item);
  EXPECT_EQ(item->calls, 1);
}

TEST_F(Ray, LookingAtAWallClearsTheFocus) {
  Counter* item = Item("Item", 2);
  // The wall covers x from 1.5 to 4.5, clear of the ray straight ahead. After the 45 degree turn
  // the ray meets its face at x = 1.85, about 2.62 away and within range, so the focus is lost to
  // a hit on a plain box, not to a miss.
  Thing("Wall", 2, 3)->transform().SetLocalScale({10, 10, 1});
  Frames(2);
  ASSERT_EQ(collector->interactiveObject.get(), item);
  player->transform().RotateYaw(45);  // now the wall to the right is ahead
  Frames(1);
  EXPECT_FALSE(collector->interactiveObject);
  EXPECT_FALSE(Aiming());
}

struct RangeCase {
  const char* name;
  float distance;
  bool found;
};

class Range : public Ray, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(Range, BeyondRayRangeIsNothing) {
  const RangeCase& c = GetParam();
  Counter* item = Item("Item", c.distance);
  Frames(2);
  // At 3.1 the face is 2.95 away and found; at 3.2 it is 3.05 away and missed.
  EXPECT_EQ(collector->interactiveObject.get() == item, c.found);
  EXPECT_EQ(Aiming(), c.found);
}

// rayRange is 3; the box's near face is 0.15 short of its centre.
INSTANTIATE_TEST_SUITE_P(Distances, Range,
                         ::testing::Values(RangeCase{"Near", 1, true}, RangeCase{"FaceInside", 3.1f, true},
                                           RangeCase{"FaceOutside", 3.2f, false}, RangeCase{"Far", 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ray, TheItemMustSitOnTheCollidersOwnObject) {
  GameObject* parent = rt.CreateObject("Cabinet");
  Counter* onParent = parent->AddComponent<Counter>();
  GameObject* child = rt.CreateObject("Door", parent);
  child->transform().SetPosition({0, 1.88f, -2});
  // Only the child has a collider, and the counter sits on its parent: a hit must not search up
  // the hierarchy.
  child->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  input.SetButton("Interact", true);
  Frames(3);
  EXPECT_FALSE(collector->interactiveObject);
  EXPECT_FALSE(Aiming());
  EXPECT_EQ(onParent->calls, 0);
}

TEST_F(Ray, HoldingInteractUsesTheTargetOncePerFrame) {
  Counter* item = Item("Item", 2);
  Frames(1);
  input.SetButton("Interact", true);
  Frames(4);
  EXPECT_EQ(item->calls, 4);
  input.SetButton("Interact", false);
  Frames(3);
  EXPECT_EQ(item->calls, 4);
}

TEST_F(Ray, AQuickTapUsesTheTargetOnce) {
  Counter* item = Item("Item", 2);
  Frames(1);
  for (int tap = 1; tap <= 5; ++tap) {
    input.SetButton("Interact", true);
    // The press has to be remembered until a frame reads it, and the second frame shows that it is
    // then spent.
    input.SetButton("Interact", false);  // released before the next frame
    Frames(2);
    EXPECT_EQ(item->calls, tap);
  }
}

TEST_F(Ray, NotControllableKeepsFocusAndCrosshairAndUsesNothing) {
  Counter* item = Item("Item", 2);
  Frames(2);
  ASSERT_TRUE(Aiming());
  pc->isControllable = false;
  // With the item gone, a new ray would drop the focus, so keeping it proves that no ray is cast.
  item->gameObject().SetActive(false);
  input.SetButton("Interact", true);
  Frames(3);
  EXPECT_TRUE(Aiming());
  EXPECT_EQ(collector->interactiveObject.get(), item);
  EXPECT_EQ(item->calls, 0);
}

TEST_F(Ray, AddCashGoesToTheTally) {
  ui->targetCash = 1000;
  Frames(1);
  collector->AddCash(40);
  collector->AddCash(25);
  EXPECT_EQ(ui->tarAchieved, 65);
}

TEST_F(Ray, TheAimedInteractableLightsUp) {
  GameObject* a = Thing("A", 2);
  a->AddComponent<Counter>();
  a->AddComponent<Highlightable>();
  auto* body = a->AddComponent<MeshRenderer>();
  // A renderer on a child object, to show that the highlight reaches below the object that was
  // hit.
  auto* handle = rt.CreateObject("Handle", a)->AddComponent<MeshRenderer>();
  Frames(2);
  EXPECT_EQ(body->highlight, 1);
  EXPECT_EQ(handle->highlight, 1);
  player->transform().RotateYaw(90);
  Frames(1);
  EXPECT_EQ(body->highlight, 0);
  EXPECT_EQ(handle->highlight, 0);
  player->transform().RotateYaw(-90);
  Frames(1);
  ASSERT_EQ(body->highlight, 1);
  collector->SetEnabled(false);  // the death sequence
  // No frame runs in between: disabling the collector must put the light out at once.
  EXPECT_EQ(body->highlight, 0);
}

// Loot glows a little at rest, fully while aimed at, and back to its rest after.
TEST_F(Ray, ARestingGlowComesBackWhenTheAimMovesOn) {
  GameObject* a = Thing("A", 2);
  a->AddComponent<Counter>();
  a->AddComponent<Highlightable>()->resting = 0.2f;
  auto* body = a->AddComponent<MeshRenderer>();
  // Turned away before the first frame, so the resting glow is seen before the object was ever
  // aimed at.
  player->transform().RotateYaw(90);
  Frames(1);
  EXPECT_FLOAT_EQ(body->highlight, 0.2f);
  player->transform().RotateYaw(-90);
  Frames(1);
  EXPECT_FLOAT_EQ(body->highlight, 1);
  player->transform().RotateYaw(90);
  Frames(1);
  EXPECT_FLOAT_EQ(body->highlight, 0.2f);
}

}  // namespace
}  // namespace lf::test
