// The inventory strip as the HUD prefab builds it.
#include <gtest/gtest.h>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "items/Inventory.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Loads the real HUD prefab beside a level manager, so the tests catch changes to the prefab's
// layout as well as to the inventory code. Each test gets a fresh runtime and an in-memory store.
class Strip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made current before the scene loads, so components that look for a store while loading find
    // this one.
    KeyValueStore::SetCurrent(store.get());
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    rt.Install(std::make_unique<AnimationSystem>());
    std::string error;
    // The HUD's buttons call the level manager at the root of the level scene.
    const char* scene = R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
                                          {"name": "HUD", "prefab": "HUD"}]})";
    ASSERT_TRUE(rt.LoadSceneText("StripCheck", scene, &error)) << error;
    // Read after the load, because the Inventory comes with the HUD prefab.
    inventory = Inventory::ins.get();
    ASSERT_NE(inventory, nullptr);
  }
  // Runs before the fixture's members are destroyed, so the current store never points at a dead
  // object.
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // Declared before `rt` and so destroyed after it: the store outlives the scene's components.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  Inventory* inventory = nullptr;
};

TEST_F(Strip, HasAHiddenSlotForEveryToolTypeWithIconAndCount) {
  GameObject* slots = inventory->itemsContainer.get();
  ASSERT_NE(slots, nullptr);
  // One slot for each of the four tool types: lock pick, crowbar, hammer and key.
  ASSERT_EQ(slots->childCount(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    GameObject* slot = slots->child(k);
    EXPECT_FALSE(slot->activeSelf()) << k;
    // Slot parts are found by position, with the icon at child 1 and the count at child 2, so
    // reordering a slot's children in the prefab breaks the strip.
    ASSERT_NE(slot->child(1), nullptr);
    EXPECT_NE(slot->child(1)->GetComponent<Image>(), nullptr) << k;
    ASSERT_NE(slot->child(2), nullptr);
    EXPECT_NE(slot->child(2)->GetComponent<Text>(), nullptr) << k;
  }
  ASSERT_TRUE(inventory->emptyText);
  EXPECT_TRUE(inventory->emptyText->activeInHierarchy());
  ASSERT_TRUE(inventory->itemAddPopImg);
  ASSERT_TRUE(inventory->itemAddPopAnim);
  // States are matched by name; renaming "Add" or "Rem" in the prefab fails here.
  for (const char* state : {"Add", "Rem"}) {
    bool found = false;
    for (const auto& s : inventory->itemAddPopAnim->states) found = found || s.name == state;
    EXPECT_TRUE(found) << state;
  }
}

TEST_F(Strip, SlotsLineUpInTheOrderOfTheRecords) {
  inventory->ItemCountUpdate(ItemTypes::Key, 1, Asset<Sprite>::Named("key"));
  inventory->ItemCountUpdate(ItemTypes::Hammer, 1, Asset<Sprite>::Named("hammer"));
  // Takes the key's count from 1 to 0, which drops its record. The hammer's record moves from
  // second to first, so slot 0 must now show the hammer.
  inventory->ItemCountUpdate(ItemTypes::Key, -1, Asset<Sprite>::Named("key"));
  // One frame lets the layout and the pop-up's animator catch up before they are read.
  rt.Frame(0.02f);
  GameObject* slots = inventory->itemsContainer.get();
  GameObject* first = slots->child(0);
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(first->child(1)->GetComponent<Image>()->sprite.name(), "hammer");
  EXPECT_EQ(first->child(2)->GetComponent<Text>()->text, "x1");
  // The hammer's slot has closed up to where the key's was.
  const Rect row = slots->GetComponent<RectTransform>()->rect();
  EXPECT_NEAR(first->GetComponent<RectTransform>()->rect().x, row.x, 0.5f);
  EXPECT_FALSE(inventory->emptyText->activeSelf());
  // The pop-up is showing the last change.
  EXPECT_EQ(inventory->itemAddPopAnim->currentState(), "Rem");
}

}  // namespace
}  // namespace lf::test
