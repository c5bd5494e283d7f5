#pragma once
// A tool lying in the level. Using it switches its collider off and sends it
// flying to the player's camera; it counts in the inventory only once it
// arrives.
#include "items/Inventory.h"
#include "items/Item.h"

namespace lf {

class InventoryItem : public Item {
  LF_COMPONENT(InventoryItem)
 public:
  ItemTypes type = ItemTypes::LockPick;
  platform::Asset<platform::Sprite> icon;
  bool moveNow = false;
  float distance = 0;

  void Interact() override;
  void Reflect(platform::Fields& f) override;

 protected:
  void Update() override;

 private:
  void Move();
  void OnReachedTarget();
};

}  // namespace lf
