/*
 * Fills a ColliderShape from the capsule's fields, without applying scale, and reflects them after
 * the base's.
 */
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
  // Axes count from x = 0, so 1 is y and 2 is z.
  s.axis = vertical ? 1 : 2;
  return s;
}

void CapsuleCollider::Reflect(Fields& f) {
  Collider::Reflect(f);
  LF_FIELD(f, center);
  LF_FIELD(f, radius);
  LF_FIELD(f, height);
  LF_FIELD(f, vertical);
}

}  // namespace lf::platform
