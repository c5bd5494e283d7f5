/*
 * Runs an alert on a single timer. SetAlarm both starts and ends it, resetting the timer, the
 * flags, the panel and the music together, and Update calls it again to end the alert. Both
 * durations count from the start of the alert, not one after the other: with 5 and 10, the siren
 * stops at 5 seconds and the alert ends at 10.
 */
#include "guards/SecurityManager.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "audio/SFX.h"
#include "guards/CameraLookout.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(SecurityManager)

void SecurityManager::Reflect(platform::Fields& f) {
  LF_FIELD(f, alarmDuration);
  LF_FIELD(f, alertDuration);
  LF_FIELD(f, isAlertOn);
  LF_FIELD(f, isAlarmOn);
  LF_FIELD(f, timer);
  LF_FIELD(f, currentDetector);
  LF_FIELD(f, alertCanvasAnim);
  LF_FIELD(f, alarmSource);
}

void SecurityManager::Start() {
  // The first instance to start keeps the slot while it is set.
  if (!ins) ins = this;
  UIManager* ui = UIManager::ins.get();
  if (platform::GameObject* panel = ui ? ui->AlertCanvas.get() : nullptr) {
    alertCanvasAnim = panel->GetComponent<platform::Animator>();
    alarmSource = panel->GetComponent<platform::AudioSource>();
  }
}

void SecurityManager::SetAlarmOnBool(bool value) {
  if (alertCanvasAnim) alertCanvasAnim->SetBool("AlarmOn", value);
}

void SecurityManager::SetAlarm(bool status, CameraLookout* detector) {
  currentDetector = detector;
  timer = 0;
  isAlarmOn = status;
  isAlertOn = status;
  UIManager* ui = UIManager::ins.get();
  if (ui && ui->AlertCanvas) ui->AlertCanvas->SetActive(status);
  SetAlarmOnBool(false);
  if (SFX* sfx = SFX::ins.get()) {
    // The current background volume is passed along with the new track, or 1 when there is no
    // background source.
    const float volume = sfx->Source_bg ? sfx->Source_bg->volume() : 1.0f;
    sfx->ChangeMusic(status ? sfx->alert_music : sfx->normal_music, volume);
  }
  if (status && alarmSource) alarmSource->Play();  // from the start, also when already sounding
}

void SecurityManager::Update() {
  if (!isAlertOn) return;
  timer += gameObject().runtime().time().deltaTime;
  // Clearing isAlarmOn makes this branch run once per alert; later frames fall through to the
  // alertDuration test.
  if (isAlarmOn && timer >= alarmDuration) {
    isAlarmOn = false;
    SetAlarmOnBool(true);
    if (alarmSource) alarmSource->Stop();
  } else if (timer >= alertDuration) {
    // Must precede SetAlarm, which replaces currentDetector with null.
    if (currentDetector) currentDetector->alarmUpdated = false;
    SetAlarm(false, nullptr);
  }
}

}  // namespace lf
