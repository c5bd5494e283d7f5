#pragma once
// A lock opened by holding interact on it: the gauge at the crosshair fills
// while the player holds and drains when they let go or look away; when it
// is full the lock opens, plays its sound, switches its collider off and,
// 2 s of game time later, fires its unlock event. The gauge belongs to the
// HUD and is shared by every timed lock; the progress is its fill amount.
#include "items/Item.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneEvent.h"

namespace lf::platform {
class Image;
}

namespace lf {

class LockTimedItem : public Item {
  LF_COMPONENT(LockTimedItem)
 public:
  bool isUnlocked = false;
  bool unlockingInput = false;  // an interaction came since the last fill step
  float unlockingSpeed = 5;     // the gauge fills at a fifth of this per second
  float unlockElapsedTime = 0;  // the signed size of the last half-step
  bool startUnlocking = false;  // the gauge is rising or draining
  platform::SoundClip unlockSound;
  float unlockEventDelay = 2;
  platform::SceneEvent onUnlockEvent;
  platform::Ref<platform::GameObject> fillImgContainer;
  platform::Ref<platform::Image> crossHairFillImg;
  platform::RoutineSlot OnUnlockEvent_Cor;

  void Interact() override;
  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  // After every Update, so that this frame's interaction counts in this
  // frame's step whatever order the components update in.
  void LateUpdate() override;

 private:
  void UnlockingItem(float deltaTime);
  float FillCrossHairUI(float fillValue);
  void OnFillComplete(bool& flag, bool flagStatus);
  void OnUnlock();
  platform::Routine OnUnlockEventCor();
};

}  // namespace lf
