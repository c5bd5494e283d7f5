/*
 * Describes a ball to the physics world in its object's frame, before scale, and lists its fields
 * after the base collider's own.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(SphereCollider)

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void SphereCollider::Reflect(Fields& f) {
  Collider::Reflect(f);
  LF_FIELD(f, center);
  LF_FIELD(f, radius);
}

}  // namespace lf::platform
