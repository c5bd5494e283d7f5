#pragma once
// The level's alarm: a camera that sees the player starts an alert, which
// shows the HUD's alert panel, sounds the siren and plays the alert music.
// The siren stops after `alarmDuration` (the panel's "AlarmOn" turns true);
// after `alertDuration` the alert ends, the camera that raised it last is
// ready again and the music goes back to normal. A camera firing during an
// alert starts it over and becomes its detector.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Animator;
class AudioSource;
}  // namespace lf::platform

namespace lf {

class CameraLookout;

class SecurityManager : public platform::Behaviour {
  LF_COMPONENT(SecurityManager)
 public:
  static inline platform::Ref<SecurityManager> ins;

  void SetAlarm(bool status, CameraLookout* detector);

  bool alertOn() const { return isAlertOn; }
  bool alarmOn() const { return isAlarmOn; }
  CameraLookout* detector() const { return currentDetector.get(); }

  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetAlarmOnBool(bool value);

  float alarmDuration = 5;
  float alertDuration = 10;
  bool isAlertOn = false;
  bool isAlarmOn = false;
  float timer = 0;
  platform::Ref<CameraLookout> currentDetector;
  platform::Ref<platform::Animator> alertCanvasAnim;
  platform::Ref<platform::AudioSource> alarmSource;
};

}  // namespace lf
