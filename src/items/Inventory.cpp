/*
 * Keeps tool records and HUD slots in step by position. ItemCountUpdate finds or appends the
 * record, changes its amount, plays the pop-up and passes the record to UpdateUI, which erases it
 * or redraws its slot. currentItemIndex links these steps: it is set by ItemExists or by the
 * append, and must still name the same place when UpdateUI runs.
 */
#include "items/Inventory.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lf {

LF_REGISTER_COMPONENT(Inventory)

namespace {
// The parts of a slot, by child number.
constexpr size_t kSlotIcon = 1;
constexpr size_t kSlotCount = 2;
}  // namespace

void Inventory::InventoryItem::Reflect(platform::Fields& f) {
  LF_FIELD(f, itemType);
  LF_FIELD(f, amount);
  LF_FIELD(f, icon);
}

void Inventory::Reflect(platform::Fields& f) {
  LF_FIELD(f, items);
  LF_FIELD(f, emptyText);
  LF_FIELD(f, itemsContainer);
  LF_FIELD(f, currentItemIndex);
  LF_FIELD(f, itemAddPopImg);
  LF_FIELD(f, itemAddPopAnim);
}

void Inventory::Awake() {
  if (!ins) ins = this;
}

bool Inventory::ItemExists(ItemTypes type) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].itemType == type) {
      // A successful lookup moves the shared index, even for a caller that only asks; a failed one
      // leaves it alone.
      currentItemIndex = int(i);
      return true;
    }
  return false;
}

void Inventory::ItemCountUpdate(ItemTypes _itemType, int _value, platform::Asset<platform::Sprite> _icon) {
  if (!ItemExists(_itemType)) {
    items.push_back(InventoryItem{});
    // A new type goes last, so existing records keep their slots. Taking from a type not held also
    // appends, and UpdateUI erases that record again for its negative amount.
    currentItemIndex = int(items.size()) - 1;
  }
  InventoryItem& record = items[size_t(currentItemIndex)];
  record.itemType = _itemType;
  record.amount += _value;
  record.icon = _icon;

  if (platform::Image* pop = itemAddPopImg.get()) {
    pop->SetSprite(_icon);
    pop->SetNativeSize();
  }
  if (platform::Animator* anim = itemAddPopAnim.get()) {
    if (_value > 0) anim->Play("Add");
    else if (_value < 0) anim->Play("Rem");
  }
  UpdateUI(record);
}

// Takes a copy, since the erase below would leave a reference to the record pointing at its
// successor or past the end.
void Inventory::UpdateUI(InventoryItem currentItem) {
  const bool kept = currentItem.amount > 0;
  if (!kept) items.erase(items.begin() + currentItemIndex);
  if (emptyText) emptyText->SetActive(items.empty());

  platform::GameObject* container = itemsContainer.get();
  // After an erase the index still names the removed record's slot, because the slots have not
  // moved yet.
  platform::GameObject* slot = container ? container->child(size_t(currentItemIndex)) : nullptr;
  if (!slot) return;  // more tool types than slots: the record is kept, unseen
  slot->SetActive(kept);
  // With records A, B, C and B used up, C becomes record 1; sending slot 1 to the end makes C's
  // slot child 1 as well.
  if (!kept) {
    // The later records moved down one place; so do their slots.
    slot->SetAsLastSibling();
    return;
  }
  if (platform::GameObject* count = slot->child(kSlotCount))
    if (auto* text = count->GetComponent<platform::Text>()) text->SetText(platform::Format("x{}", currentItem.amount));
  if (platform::GameObject* iconObject = slot->child(kSlotIcon))
    if (auto* image = iconObject->GetComponent<platform::Image>()) {
      image->SetSprite(currentItem.icon);
      image->SetNativeSize();
    }
}

}  // namespace lf
