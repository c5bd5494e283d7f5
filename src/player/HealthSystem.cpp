#include "player/HealthSystem.h"

#include "audio/SFX.h"
#include "levels/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "player/CollectController.h"
#include "player/Damager.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::Vec3;

LF_REGISTER_COMPONENT(HealthSystem)

namespace {
// Summed frame times fall a hair short of the exact delay.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void HealthSystem::Reflect(platform::Fields& f) {
  LF_FIELD(f, camTrans);
  LF_FIELD(f, playerController);
  LF_FIELD(f, totalLives);
  LF_FIELD(f, isDead);
  LF_FIELD(f, getHitSounds);
  LF_FIELD(f, deadCamAnimSpeed);
  LF_FIELD(f, deadCamEndStandPos);
  LF_FIELD(f, deadCamEndCrouchPos);
  LF_FIELD(f, deadCamEndRot);
  LF_FIELD(f, deadCamEndPos);
  LF_FIELD(f, deathUiDelay);
  LF_FIELD(f, uiDelayTimer);
  LF_FIELD(f, deathUiActive);
}

void HealthSystem::Start() {
  camTrans = gameObject().child(0);
  playerController = GetComponent<PlayerController>();
}

void HealthSystem::OnTriggerEnter(platform::Collider& other) {
  if (isDead) return;
  Damager* damager = other.gameObject().GetComponent<Damager>();
  if (!damager) return;
  if (totalLives <= 0) return;
  totalLives -= 1;
  if (UIManager* ui = UIManager::ins.get()) ui->PlayerHealthUpdate(totalLives);
  PlayHitSound();
  if (totalLives == 0) OnPlayerDead(*damager);
}

// One clip per hit: with three lives and three clips the hits play 0, 1, 2;
// with more clips the last ones are used. A list too short for the lives
// plays its last clip (none when empty) and says so once.
void HealthSystem::PlayHitSound() {
  const long n = long(getHitSounds.size());
  const long index = n - 1 - totalLives;
  const platform::SoundClip* clip = nullptr;
  if (index >= 0 && index < n) {
    clip = &getHitSounds[size_t(index)];
  } else {
    if (!reportedFewClips_)
      platform::Log::Warning("HealthSystem on \"{}\": getHitSounds has {} clips, too few for the lives; {}",
                             gameObject().path(), n, n ? "playing its last" : "the hits are silent");
    reportedFewClips_ = true;
    if (n > 0) clip = &getHitSounds.back();
  }
  if (clip && SFX::ins) SFX::ins->Play(*clip);
}

void HealthSystem::OnPlayerDead(Damager& damager) {
  if (playerController) playerController->SetEnabled(false);
  if (auto* collect = GetComponent<CollectController>()) collect->SetEnabled(false);
  if (UIManager* ui = UIManager::ins.get()) ui->DeathTextUpdate(damager.deathText);
  if (damager.deathSound && SFX::ins) SFX::ins->Play(damager.deathSound);  // a silent death when the scene gives none
  deadCamEndPos = playerController && playerController->isCrouching ? deadCamEndCrouchPos : deadCamEndStandPos;
  isDead = true;
  WithdrawGoldenOffer();
}

// The golden loot's offer leaves time running, so the guards can end the
// player under it. A caught player takes no offer: a reward taken during
// the death pose would pay into the lost level (and could even win it
// before the lose screen comes) and hand the controls back.
void HealthSystem::WithdrawGoldenOffer() {
  if (GameManager* gm = GameManager::ins.get()) gm->currentCashItem = nullptr;
  if (UIManager* ui = UIManager::ins.get(); ui && ui->GoldCashItemCanvas) ui->GoldCashItemCanvas->SetActive(false);
}

void HealthSystem::Update() {
  if (isDead) DeadAnim();
}

void HealthSystem::DeadAnim() {
  const float dt = gameObject().runtime().time().deltaTime;
  const float f = platform::Clamp01(deadCamAnimSpeed * dt);
  if (camTrans) {
    platform::Transform& cam = camTrans->transform();
    cam.SetLocalPosition(platform::Lerp(cam.localPosition(), deadCamEndPos, f));
    // Each angle on its own, as plain numbers: no wrapping at 360.
    cam.SetLocalEulerAngles(platform::Lerp(cam.localEulerAngles(), deadCamEndRot, f));
  }
  if (!deathUiActive) {
    uiDelayTimer += dt;
    if (uiDelayTimer >= deathUiDelay - kTimeSlack) {
      deathUiActive = true;
      if (UIManager* ui = UIManager::ins.get()) ui->PlayerDeathStatus(true);
    }
  }
}

}  // namespace lf
