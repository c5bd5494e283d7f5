#pragma once
// A hiding spot (wardrobe, locker, curtain): the first use puts the player
// at its hide point (the crouch point when crouching), facing the stand
// point's way with a level view, capsule off and movement frozen, the HUD's
// hidable objects hidden and `isHiding` set; the next use puts the player
// back exactly where they stood. After each use the spot ignores uses for
// `interactDelay` seconds, so a held button goes in, out, in, once a
// second. Guards leave a hiding player alone. The spot's own collider must
// be reachable by the interaction ray from its hide points, or there would
// be no way out.
#include <vector>

#include "items/Item.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lf::platform {
class Collider;
class ParticleEmitter;
}  // namespace lf::platform

namespace lf {

class PlayerController;

class HidableItem : public Item {
  LF_COMPONENT(HidableItem)
 public:
  void Interact() override;
  void Reflect(platform::Fields& f) override;

  bool occupied() const { return isOccupied; }
  platform::GameObject* standPoint() const { return hidePointStand.get(); }
  platform::GameObject* crouchPoint() const { return hidePointCrouch.get(); }

 protected:
  void Start() override;

 private:
  platform::Routine InteractDelayCor();
  void HidePlayerUpdate(bool status);
  void PlayerTransformUpdate(bool _status);
  void HiddenCollidersUpdate(bool _status);
  void UpdateUI(bool _status);

  bool isOccupied = false;
  bool canInteract = true;
  float interactDelay = 1;
  platform::Ref<PlayerController> playerController;
  platform::Ref<platform::GameObject> hidePointStand;
  platform::Ref<platform::GameObject> hidePointCrouch;
  platform::Vec3 playerOldPos{0, 0, 0};
  platform::Ref<platform::ParticleEmitter> interactEffect;
  platform::SoundClip interactSound;
  std::vector<platform::Ref<platform::GameObject>> hidableUI;
  std::vector<platform::Ref<platform::Collider>> hiddenColliders;
  platform::RoutineSlot InteractDelay_Cor;
};

}  // namespace lf
