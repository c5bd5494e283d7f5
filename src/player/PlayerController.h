#pragma once
// First-person movement from the touch controls: look (body yaw, camera
// pitch) each frame, walking, sprint against the HUD's stamina bar, crouch,
// jump and footsteps each physics step through the character capsule. Also
// the player's state flags that items, guards and the HUD read and write.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class CharacterController;
class TouchControls;
}  // namespace lf::platform

namespace lf {

class PlayerController : public platform::Behaviour {
  LF_COMPONENT(PlayerController)
 public:
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<platform::GameObject> cameraTransform;
  // Speed factors, not speeds: grounded, a step moves factor x 7 x step time.
  float moveSpeed = 0.5f;
  float oldSpeed = 0.5f;
  float stepTimer = 0;
  platform::SoundClip rightFoodClip;
  platform::SoundClip leftFoodClip;
  float stepSoundInterval = 0.5f;
  float rotSensitivity = 15;
  float rotClampValue = 60;
  float rotation = 0;  // pitch in degrees; the camera's local pitch is its negative
  float sprintSpeed = 0.8f;
  float sprintConsumeSpeed = 2.5f;
  float sprintFillSpeed = 1.5f;
  float crouchHeight = 1.5f;
  float crouchTransitionSpeed = 12;
  float crouchMoveSpeed = 0.3f;
  float crouchSprintSpeed = 0.45f;
  float currentHeight = 0;
  float standingHeight = 0;
  platform::Vec3 initialCameraPos{0, 0, 0};
  platform::SoundClip crouchSound;
  // The body's own sounds beyond the footsteps: the push-off of a jump, the
  // landing after a real fall (not a step down) and standing up.
  platform::SoundClip jumpSound;
  platform::SoundClip landSound;
  platform::SoundClip standUpSound;
  float landAfterAirTime = 0.25f;  // seconds in the air before a landing is heard
  float airTime = 0;
  bool isControllable = true;
  bool isSprinting = false;
  bool isCrouching = false;
  bool isHiding = false;  // written by hiding spots only
  bool isJumping = false;
  bool prevGrounded = false;

  // One frame of look input.
  void PlayerRotation(float horizontal, float vertical);
  // The capsule displacement of one physics step: `direction` (flat) at the
  // speed factor, lifted by a jump or pulled down, boosted on the ground.
  static platform::Vec3 StepMotion(platform::Vec3 direction, float speedFactor, bool jump, bool grounded, float dt);

  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void PlayerMovement(float horizontal, float vertical);
  // Takes `value` only while the capsule stands on the ground.
  void UpdateFlag(bool& flag, bool value);
  void SprintUpdate(float uiValue, float speedValue);
  void CrouchUpdate();
  void StepsSoundUpdate(float hor, float ver);
  void BodySoundUpdate(bool groundedBefore, float dt);
  void PlayEffect(const platform::SoundClip& clip);
  platform::TouchControls* controls() const;
};

}  // namespace lf
