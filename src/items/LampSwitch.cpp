/*
 * Keeps a lamp's glow in step with its flag: the public calls go through Set, which stores isOn
 * before Apply reads it. Start runs Apply too, so the state loaded from the scene shows without a
 * call.
 */
#include "items/LampSwitch.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace lf {

LF_REGISTER_COMPONENT(LampSwitch)

void LampSwitch::Reflect(platform::Fields& f) {
  LF_FIELD(f, litEmissive);
  LF_FIELD(f, isOn);
}

void LampSwitch::Methods(platform::MethodTable<LampSwitch>& m) {
  m.add("SwitchOn", &LampSwitch::SwitchOn);
  m.add("SwitchOff", &LampSwitch::SwitchOff);
  m.add("Toggle", &LampSwitch::Toggle);
}

void LampSwitch::SwitchOn() { Set(true); }
void LampSwitch::SwitchOff() { Set(false); }
void LampSwitch::Toggle() { Set(!isOn); }

void LampSwitch::Set(bool on) {
  isOn = on;
  Apply();
}

void LampSwitch::Apply() {
  // Off writes zero emission, not the colour a mesh had before.
  const platform::Vec3 glow = isOn ? litEmissive : platform::Vec3(0);
  for (auto* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) r->emissive = glow;
}

}  // namespace lf
