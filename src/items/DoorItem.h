#pragma once
// A door, hatch or gate: each use toggles it between closed and open and
// starts a timed motion to the new pose, a slide between two local positions
// or a swing between local rotations, with an open pose for each side the
// player may stand on. Uses while a motion runs are ignored, so a held
// interact button toggles once per motion. The door's collider sits on its
// own object and moves with it: a closed door blocks, an open one lets by.
// Guards open closed doors they face through the same Interact.
#include "items/Item.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf {

class DoorItem : public Item {
  LF_COMPONENT(DoorItem)
 public:
  bool useSlide = false;
  platform::Vec3 openEndPosition{0, 0, 0};
  platform::Vec3 closeEndPosition{0, 0, 0};
  // Swing poses in the form local Euler angles are reported in (0..360).
  platform::Vec3 openRotationFront{0, 0, 0};  // player on the side local +x points to
  platform::Vec3 openRotationBack{0, 0, 0};
  platform::Vec3 closeRotation{0, 0, 0};
  float moveDuration = 5;  // seconds after which a motion is certainly at its target
  platform::Vec3 targetPoint{0, 0, 0};
  platform::Ref<platform::GameObject> player;
  float doorElapsedTime = 0;
  bool isOpened = false;  // open or opening
  bool startMoving = false;
  platform::SoundClip openSound;
  platform::SoundClip closeSound;
  float closeSoundDistance = 2;  // units for a slide, degrees for a swing
  bool closeSoundEmitted = false;

  void Interact() override;
  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Move();
  void CheckTargetPointReached(const platform::Vec3& _startPoint, const platform::Vec3& _targetPoint);
  void OnReachTarget();
  void NormalisePose(platform::Vec3& pose, const char* field);
};

}  // namespace lf
