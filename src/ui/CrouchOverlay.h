#pragma once
// The dark edge over the view while the player crouches.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf {

class CrouchOverlay : public platform::Behaviour {
  LF_COMPONENT(CrouchOverlay)
 public:
  void Reflect(platform::Fields& f) override;
  void Show(bool crouching);

 private:
  platform::Ref<platform::GameObject> hiddenEffect;
};

}  // namespace lf
