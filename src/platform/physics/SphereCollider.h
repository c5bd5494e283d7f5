#pragma once
#include "platform/physics/Collider.h"

namespace lf::platform {

// A ball; under uneven scale the largest axis sets the radius.
class SphereCollider : public Collider {
  LF_COMPONENT(SphereCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;

  ColliderShape shape() const override;
  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
