#include "guards/CameraLookout.h"

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "guards/EnemyAI.h"
#include "guards/SecurityManager.h"
#include "guards/StateManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace lf {

LF_REGISTER_COMPONENT(CameraLookout)

void CameraLookout::Reflect(platform::Fields& f) {
  LF_FIELD(f, alertGuards);
  LF_FIELD(f, alarmUpdated);
}

void CameraLookout::OnTriggerEnter(platform::Collider& other) {
  if (!alarmUpdated && other.gameObject().GetComponent<PlayerController>()) AlertSecurity();
}

void CameraLookout::AlertSecurity() {
  alarmUpdated = true;
  if (SecurityManager* security = SecurityManager::ins.get()) security->SetAlarm(true, this);
  const platform::Vec3 spot = transform().position();
  for (auto& guard : alertGuards) {
    EnemyAI* ai = guard.get();
    // A guard that has not started (not in this progression) has no state machine yet.
    if (!ai || !ai->stateManager) continue;
    ai->stateManager->SwitchState(ai->stateManager->camAlarmState);
    ai->target = spot;
    if (ai->agent) ai->agent->SetDestination(spot);
  }
}

}  // namespace lf
