#pragma once
// Slides and turns its object between the pose it starts in (closed) and
// that pose moved by openOffset and turned by openRotation (open), over
// `duration` seconds of game time, easing in and out. Drawers, safe and
// vault doors, cabinet lids: the unlock events of locks call Open().
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace lf {

class Mover : public platform::Behaviour {
  LF_COMPONENT(Mover)
 public:
  platform::Vec3 openOffset{0, 0, 0};    // local units, added to the closed position
  platform::Vec3 openRotation{0, 0, 0};  // local Euler degrees, on top of the closed rotation
  float duration = 1;
  bool isOpen = false;

  void Open();
  void Close();
  void Toggle();
  bool moving() const { return moving_; }

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<Mover>& m);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void MoveTo(bool open);
  void CaptureClosedPose();

  platform::Vec3 closedPosition_{0, 0, 0};
  platform::Quat closedRotation_{1, 0, 0, 0};
  platform::Vec3 fromPosition_{0, 0, 0};
  platform::Quat fromRotation_{1, 0, 0, 0};
  float elapsed_ = 0;
  bool moving_ = false;
  bool posed_ = false;
};

}  // namespace lf
