#pragma once
// The little lamp on a security camera: a steady dim glow while the camera
// watches, blinking bright red while an alert it raised is running, so a
// player can tell which camera gave them away.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class MeshRenderer;
}

namespace lf {

class CameraLookout;

class CameraLed : public platform::Behaviour {
  LF_COMPONENT(CameraLed)
 public:
  platform::Ref<CameraLookout> lookout;
  platform::Ref<platform::MeshRenderer> led;
  float blinksPerSecond = 3;
  platform::Vec3 watchGlow{0.25f, 0.02f, 0.02f};
  platform::Vec3 alertGlow{1.6f, 0.1f, 0.1f};

  // Whether the lamp is lit bright in this frame.
  bool lit() const { return lit_; }

  void Reflect(platform::Fields& f) override;

 protected:
  void Update() override;

 private:
  bool lit_ = false;
};

}  // namespace lf
