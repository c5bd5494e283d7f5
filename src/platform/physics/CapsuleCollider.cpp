#include "platform/physics/CapsuleCollider.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(CapsuleCollider)

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.axis = vertical ? 1 : 2;
  return s;
}

void CapsuleCollider::Reflect(Fields& f) {
  Collider::Reflect(f);
  f.field("center", center);
  f.field("radius", radius);
  f.field("height", height);
  f.field("vertical", vertical);
}

}  // namespace lf::platform
