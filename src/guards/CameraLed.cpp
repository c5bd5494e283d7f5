/*
 * Blinks a camera's light while the security alert is on and this very camera is the detector, and
 * otherwise shows the steady watch glow.
 */
#include "guards/CameraLed.h"

#include <cmath>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "guards/CameraLookout.h"
#include "guards/SecurityManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"

namespace lf {

LF_REGISTER_COMPONENT(CameraLed)

void CameraLed::Reflect(platform::Fields& f) {
  LF_FIELD(f, lookout);
  LF_FIELD(f, led);
  LF_FIELD(f, blinksPerSecond);
  LF_FIELD(f, watchGlow);
  LF_FIELD(f, alertGlow);
}

void CameraLed::Update() {
  const SecurityManager* security = SecurityManager::ins.get();
  const bool alerting = lookout && security && security->alertOn() && security->detector() == lookout.get();
  if (alerting) {
    const double phase = gameObject().runtime().time().time * double(blinksPerSecond);
    // Lit for the first half of a blink: at 2 blinks per second, 1.2 s gives phase 2.4, lit, and
    // 1.3 s gives 2.6, dark.
    lit_ = phase - std::floor(phase) < 0.5;
  } else {
    lit_ = false;
  }
  if (led) led->emissive = lit_ ? alertGlow : watchGlow;
}

}  // namespace lf
