#pragma once
// A lamp that can be switched: while on, every mesh of its object and the
// object's children glows with litEmissive; while off, none glows.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace lf {

class LampSwitch : public platform::Behaviour {
  LF_COMPONENT(LampSwitch)
 public:
  platform::Vec3 litEmissive{1, 0.9f, 0.7f};
  bool isOn = false;

  void SwitchOn();
  void SwitchOff();
  void Toggle();

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<LampSwitch>& m);

 protected:
  void Start() override { Apply(); }

 private:
  void Set(bool on);
  void Apply();
};

}  // namespace lf
