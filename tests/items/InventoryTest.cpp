/*
 * Feeds signed count changes into Inventory::ItemCountUpdate() and compares what comes out: the
 * ordered records, the four slots, the empty text and the pop-up icon. The parameterized suite
 * starts from an empty inventory, replays a list of changes and looks at the end state only. The
 * remaining tests cover the index that ItemExists() leaves behind, the restart of the pop-up
 * animation, and an inventory whose UI references are all null. Records() and Shown(), from the
 * fixture, turn the state into short strings so that a case can be written as a table row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ToolFixture.h"

namespace lf::test {
namespace {

// Shown() later reads this name back from the slot's icon, so the strings must match the first
// word of the slot texts in the cases. The final return is reached only by a value that has no
// case.
const char* IconOf(ItemTypes t) {
  switch (t) {
    case ItemTypes::LockPick: return "lockpick";
    case ItemTypes::Crowbar: return "crowbar";
    case ItemTypes::Hammer: return "hammer";
    case ItemTypes::Key: return "key";
  }
  return "";
}

struct Change {
  ItemTypes type;
  int value;
};

struct StripCase {
  const char* name;
  std::vector<Change> changes;
  // The type is printed as its enum number, so the cases rely on LockPick being 0, Crowbar 1,
  // Hammer 2 and Key 3.
  const char* records;               // "type:amount" in order
  std::vector<const char*> slots;    // what each slot shows, "" hidden
  // A slot keeps the name it was created with, which tells a slot that was moved apart from one
  // whose content was rewritten.
  std::vector<const char*> order;    // the slots' names in child order
  bool emptyShown;
};

class InventoryStrip : public ToolFixture, public ::testing::WithParamInterface<StripCase> {};

TEST_P(InventoryStrip, RecordsAndSlotsFollowTheChanges) {
  const StripCase& c = GetParam();
  // The icon is passed for losses as well as gains, because the update takes one with every
  // change.
  for (const Change& ch : c.changes) inventory->ItemCountUpdate(ch.type, ch.value, Icon(IconOf(ch.type)));
  EXPECT_EQ(Records(), c.records);
  // Both lists are indexed without a check, so each case must give exactly one entry for every one
  // of the four slots.
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), c.slots[k]) << "slot " << k;
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Slot(k)->name(), c.order[k]) << "child " << k;
  EXPECT_EQ(emptyText->activeSelf(), c.emptyShown);
}

using T = ItemTypes;
// A slot that is emptied goes to the end of the row. With crowbar, key and hammer in Slot0, Slot1
// and Slot2, using the key sends Slot1 behind Slot3, giving Slot0, Slot2, Slot3, Slot1. The same
// rotation is expected when a type that is not held is removed: the first free slot, Slot1, moves
// last.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryStrip,
    ::testing::Values(
        StripCase{"ASecondToolOfATypeRaisesItsCount",
                  {{T::Crowbar, 1}, {T::Crowbar, 1}},
                  "1:2",
                  {"crowbar x2", "", "", ""},
                  {"Slot0", "Slot1", "Slot2", "Slot3"},
                  false},
        StripCase{"CrowbarThenKeyThenUsingTheCrowbarLeavesTheKeyFirst",
                  {{T::Crowbar, 1}, {T::Key, 1}, {T::Crowbar, -1}},
                  "3:1",
                  {"key x1", "", "", ""},
                  {"Slot1", "Slot2", "Slot3", "Slot0"},
                  false},
        StripCase{"UsingTheLastToolBringsBackTheEmptyText",
                  {{T::Key, 1}, {T::Key, -1}},
                  "",
                  {"", "", "", ""},
                  {"Slot1", "Slot2", "Slot3", "Slot0"},
                  true},
        StripCase{"RemovingATypeNotHeldHidesThatSlotAndMovesItLast",
                  {{T::Crowbar, 1}, {T::Hammer, -1}},
                  "1:1",
                  {"crowbar x1", "", "", ""},
                  {"Slot0", "Slot2", "Slot3", "Slot1"},
                  false},
        StripCase{"UsingAMiddleToolClosesTheRowUp",
                  {{T::Crowbar, 1}, {T::Key, 1}, {T::Hammer, 1}, {T::Hammer, 1}, {T::Key, -1}},
                  "1:1 2:2",
                  {"crowbar x1", "hammer x2", "", ""},
                  {"Slot0", "Slot2", "Slot3", "Slot1"},
                  false},
        StripCase{"AllFourTypesFillEverySlotInTheOrderGained",
                  {{T::Key, 1}, {T::LockPick, 1}, {T::Crowbar, 3}, {T::Hammer, 1}},
                  "3:1 0:1 1:3 2:1",
                  {"key x1", "lockpick x1", "crowbar x3", "hammer x1"},
                  {"Slot0", "Slot1", "Slot2", "Slot3"},
                  false}),
    [](const auto& info) { return info.param.name; });

// A successful search has a side effect: currentItemIndex becomes the position of the record
// found, 0 for the crowbar and 1 for the key. A failed search leaves it alone, so after a false
// answer the index still belongs to the earlier search.
TEST_F(ToolFixture, ItemExistsFindsTheRecordAndOnlyThenMovesTheIndex) {
  inventory->ItemCountUpdate(ItemTypes::Crowbar, 1, Icon("crowbar"));
  inventory->ItemCountUpdate(ItemTypes::Key, 1, Icon("key"));
  EXPECT_TRUE(inventory->ItemExists(ItemTypes::Crowbar));
  EXPECT_EQ(inventory->currentItemIndex, 0);
  EXPECT_TRUE(inventory->ItemExists(ItemTypes::Key));
  EXPECT_EQ(inventory->currentItemIndex, 1);
  EXPECT_FALSE(inventory->ItemExists(ItemTypes::Hammer));
  EXPECT_EQ(inventory->currentItemIndex, 1);
}

TEST_F(ToolFixture, ThePopUpPlaysAddOrRemFromTheStartAndAChangeOfZeroOnlySwapsTheIcon) {
  inventory->ItemCountUpdate(ItemTypes::Crowbar, 1, Icon("crowbar"));
  EXPECT_EQ(popAnim->currentState(), "Add");
  EXPECT_EQ(popImage->sprite.name(), "crowbar");
  // The fixture makes the pop-up 10 by 10, so this size can only come from the update.
  EXPECT_EQ(popImage->GetComponent<RectTransform>()->sizeDelta, Vec2(128, 128));  // the sprite's own size
  Frames(5);
  EXPECT_GT(popAnim->stateTime(), 0.05f);
  inventory->ItemCountUpdate(ItemTypes::Crowbar, 1, Icon("crowbar"));
  EXPECT_EQ(popAnim->currentState(), "Add");
  // The exact zero holds because no frame runs between the update and this check.
  EXPECT_EQ(popAnim->stateTime(), 0.0f) << "a second gain starts the pop-up over";

  Frames(5);
  inventory->ItemCountUpdate(ItemTypes::Crowbar, 0, Icon("key"));
  EXPECT_EQ(popImage->sprite.name(), "key");
  EXPECT_EQ(popAnim->currentState(), "Add");
  // Five frames of 0.02 s bring the state to about 0.1 s; a replay would have put it back to 0.
  EXPECT_GT(popAnim->stateTime(), 0.05f) << "a change of 0 does not animate";
  EXPECT_EQ(Records(), "1:2");

  inventory->ItemCountUpdate(ItemTypes::Crowbar, -1, Icon("lock"));
  EXPECT_EQ(popAnim->currentState(), "Rem");
  EXPECT_EQ(popImage->sprite.name(), "lock");
  EXPECT_EQ(Shown(0), "lock x1") << "the record takes the icon of the latest change";
}

// Each of the four UI references must be optional. Records() reads the item list directly, so two
// keys still show as "3:2" with no strip to draw them.
TEST_F(ToolFixture, WithoutAStripTheRecordsAreStillKept) {
  inventory->itemsContainer = nullptr;
  inventory->emptyText = nullptr;
  inventory->itemAddPopImg = nullptr;
  inventory->itemAddPopAnim = nullptr;
  inventory->ItemCountUpdate(ItemTypes::Key, 1, Icon("key"));
  inventory->ItemCountUpdate(ItemTypes::Key, 1, Icon("key"));
  EXPECT_EQ(Records(), "3:2");
}

}  // namespace
}  // namespace lf::test
