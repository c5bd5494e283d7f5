#pragma once
// A security camera's watch: the trigger volume on this object is what the
// camera sees. The player walking into it raises the alarm (once, until the
// alert it raised runs out) and sends every listed guard running to this
// object's position.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf {

class EnemyAI;

class CameraLookout : public platform::Behaviour {
  LF_COMPONENT(CameraLookout)
 public:
  bool alarmUpdated = false;  // fired; the camera ignores the player until made ready

  void Reflect(platform::Fields& f) override;
  void OnTriggerEnter(platform::Collider& other) override;

  const std::vector<platform::Ref<EnemyAI>>& guards() const { return alertGuards; }

 private:
  void AlertSecurity();

  std::vector<platform::Ref<EnemyAI>> alertGuards;
};

}  // namespace lf
