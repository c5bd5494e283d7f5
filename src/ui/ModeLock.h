#pragma once
// The padlock over a mode button: shown while the button cannot be pressed.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Button;
}

namespace lf {

class ModeLock : public platform::Behaviour {
  LF_COMPONENT(ModeLock)
 public:
  platform::Ref<platform::Button> button;    // null: the button on this object
  platform::Ref<platform::GameObject> lock;  // the padlock and its shade

  void Reflect(platform::Fields& f) override;

 protected:
  void LateUpdate() override;
};

}  // namespace lf
