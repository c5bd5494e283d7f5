#pragma once
// Loot: the first interaction switches its collider off, adds a random
// amount to the level's tally and sends it flying to the player's camera,
// where it vanishes. A golden item instead freezes the player and opens the
// rewarded-ad offer; the reward clears isGoldenItem and interacts again.
#include "items/Item.h"

namespace lf {

class CashItem : public Item {
  LF_COMPONENT(CashItem)
 public:
  bool isGoldenItem = false;
  int minValue = 0;
  int maxValue = 0;  // never given: amounts run from minValue to maxValue - 1
  bool moveNow = false;
  float distance = 0;

  void Interact() override;
  void Reflect(platform::Fields& f) override;

 protected:
  void Update() override;

 private:
  void DependantActions();
  void Move();
};

}  // namespace lf
