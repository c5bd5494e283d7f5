#pragma once
// The level's tool store and its HUD strip: one record per tool type held,
// in the order the types were first gained, each mirrored into the slot of
// the same position under itemsContainer (child 1 the icon, child 2 the
// count). A record goes away when its count falls to 0; its slot hides and
// moves behind the others, so the slots keep following their records. A
// small pop-up icon plays "Add" or "Rem" on every gain or loss. Tools do not
// outlive the level.
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace lf::platform {
class Image;
class Animator;
}  // namespace lf::platform

namespace lf {

class Inventory : public platform::Behaviour {
  LF_COMPONENT(Inventory)
 public:
  enum class ItemTypes { LockPick = 0, Crowbar = 1, Hammer = 2, Key = 3 };

  struct InventoryItem {
    ItemTypes itemType = ItemTypes::LockPick;
    int amount = 0;
    platform::Asset<platform::Sprite> icon;
    void Reflect(platform::Fields& f);
  };

  static inline platform::Ref<Inventory> ins;

  std::vector<InventoryItem> items;
  platform::Ref<platform::GameObject> emptyText;
  platform::Ref<platform::GameObject> itemsContainer;
  int currentItemIndex = 0;
  platform::Ref<platform::Image> itemAddPopImg;
  platform::Ref<platform::Animator> itemAddPopAnim;

  // Adds `_value` tools of a type (negative to take them away) and updates
  // the strip and the pop-up.
  void ItemCountUpdate(ItemTypes _itemType, int _value, platform::Asset<platform::Sprite> _icon);
  // Whether a record of the type is held; when it is, currentItemIndex
  // becomes its index.
  bool ItemExists(ItemTypes type);

  void Reflect(platform::Fields& f) override;

 protected:
  void Awake() override;

 private:
  void UpdateUI(InventoryItem currentItem);
};

using ItemTypes = Inventory::ItemTypes;

}  // namespace lf
