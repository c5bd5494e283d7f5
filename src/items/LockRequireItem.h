#pragma once
// A lock that opens with one tool of a type from the inventory. With the
// tool it takes one and unlocks; without it the game stops and the
// requirement panel shows the tool it needs, with the offer to open it by
// watching a rewarded ad. Unlocking plays a sound and an optional effect;
// 2 s of game time later the lock's collider goes off and its unlock event
// (set up in the scene: open a drawer, show loot...) fires.
#include "items/Inventory.h"
#include "items/Item.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneEvent.h"

namespace lf::platform {
class Image;
class ParticleEmitter;
}  // namespace lf::platform

namespace lf {

class LockRequireItem : public Item {
  LF_COMPONENT(LockRequireItem)
 public:
  bool isUnlocked = false;
  float interactDelay = 1;  // a tunable kept for designers; nothing reads it yet
  ItemTypes requireItem = ItemTypes::LockPick;
  platform::SoundClip unlockSound;
  platform::Ref<platform::ParticleEmitter> unlockEffect;  // optional
  platform::Asset<platform::Sprite> itemSprite;
  platform::Ref<platform::Image> requireToastImg;
  float unlockEventDelay = 2;
  platform::SceneEvent onUnlockEvent;
  platform::RoutineSlot OnUnlockEvent_Cor;

  void Interact() override;
  // Unlocks; takes one tool from the inventory when `updateInventory`.
  void Unlock(bool updateInventory);

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<LockRequireItem>& m);

 protected:
  void Start() override;

 private:
  void ShowRequireToast();
  void DependantActions();
  platform::Routine OnUnlockEventCor();
};

}  // namespace lf
