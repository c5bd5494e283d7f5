#pragma once
#include "platform/physics/Collider.h"

namespace lf::platform {

// A capsule along the object's local y axis (`vertical`) or, when lying,
// along its local z axis. `height` counts both caps; below 2 x radius the
// capsule is a ball.
class CapsuleCollider : public Collider {
  LF_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  bool vertical = true;

  ColliderShape shape() const override;
  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
