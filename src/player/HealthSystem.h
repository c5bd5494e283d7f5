#pragma once
// The player's lives. Each damager volume that enters the player's collider
// costs one, with the HUD's damage flash and a hit sound; the last one stops
// the player, turns the camera to a death pose and, deathUiDelay seconds
// later, brings up the lose screen.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf {

class Damager;
class PlayerController;

class HealthSystem : public platform::Behaviour {
  LF_COMPONENT(HealthSystem)
 public:
  platform::Ref<platform::GameObject> camTrans;
  platform::Ref<PlayerController> playerController;
  int totalLives = 3;
  bool isDead = false;
  std::vector<platform::SoundClip> getHitSounds;
  float deadCamAnimSpeed = 5;
  platform::Vec3 deadCamEndStandPos{0, 0, 0};
  platform::Vec3 deadCamEndCrouchPos{0, 0, 0};
  platform::Vec3 deadCamEndRot{0, 0, 0};
  platform::Vec3 deadCamEndPos{0, 0, 0};
  float deathUiDelay = 2;
  float uiDelayTimer = 0;
  bool deathUiActive = false;

  void Reflect(platform::Fields& f) override;
  void OnTriggerEnter(platform::Collider& other) override;
  // Closes the golden loot's offer for good once the level is over (lost or
  // won): no reward may pay into a finished level.
  static void WithdrawGoldenOffer();

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlayHitSound();
  void OnPlayerDead(Damager& damager);
  void DeadAnim();

  bool reportedFewClips_ = false;
};

}  // namespace lf
