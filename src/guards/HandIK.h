#pragma once
// Lets a character's hands leave their animation and reach for target
// placements through the animator's IK goals. A hand follows its target
// while its active flag or its ride flag is set. IkActivate raises a flag
// for a while; when that time is up the active flags drop and the hands it
// named (overrideHand: 1 right, 2 left, 3 both) ride on: they keep
// following their targets, and each target is pinned every frame to the
// ride pose, local to the target's parent.
//
// Nothing in the game calls IkActivate; scenes set the flags and the ride
// pose (a guard's hand holding the torch against its chest).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf {

namespace platform {
class Animator;
enum class AvatarIKGoal;
}  // namespace platform

class HandIK : public platform::Behaviour {
  LF_COMPONENT(HandIK)
 public:
  bool activeRightHand = false;
  bool activeLeftHand = false;
  bool rideRightHand = false;
  bool rideLeftHand = false;
  platform::Ref<platform::GameObject> rightHandTarget;
  platform::Ref<platform::GameObject> leftHandTarget;

  void Reflect(platform::Fields& f) override;

  // Sets `ikBool` (one of this component's flags) and runs an activation of
  // `duration` seconds. A non-zero _overrideHand also names the hands that
  // ride when it ends, stores the ride pose and stops both hands riding.
  void IkActivate(bool& ikBool, float duration, int _overrideHand, const platform::Vec3& _ridePositionRH,
                  const platform::Vec3& _rideRotationRH, const platform::Vec3& _ridePositionLH,
                  const platform::Vec3& _rideRotationLH);

  void OnAnimatorIK(int layerIndex) override;

  // For tests and tools.
  bool ikActivatedNow() const { return ikActivated; }
  float ikOnCounterNow() const { return ikOnCounter; }
  int overrideHandNow() const { return overrideHand; }

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void UpdateIK(bool isActive, platform::AvatarIKGoal bone, platform::GameObject* target);
  static void Pin(platform::GameObject* target, const platform::Vec3& position, const platform::Vec3& rotation);

  int overrideHand = 0;
  platform::Vec3 ridePositionRH{0, 0, 0};
  platform::Vec3 rideRotationRH{0, 0, 0};
  platform::Vec3 ridePositionLH{0, 0, 0};
  platform::Vec3 rideRotationLH{0, 0, 0};
  bool ikActivated = false;
  float ikOnCounter = 0;
  float ikOnDuration = 1;
  platform::Ref<platform::Animator> animator;
  bool warnedNoTarget_ = false;
};

}  // namespace lf
