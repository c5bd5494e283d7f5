/*
 * Passes the box to physics as a ColliderShape, without applying the object's scale, and reflects
 * its fields after the base's.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(BoxCollider)

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void BoxCollider::Reflect(Fields& f) {
  Collider::Reflect(f);
  LF_FIELD(f, center);
  LF_FIELD(f, size);
}

}  // namespace lf::platform
