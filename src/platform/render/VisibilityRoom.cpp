/*
 * Registers a component that yields a box around its object's position.
 */
#include "platform/render/VisibilityRoom.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(VisibilityRoom)

void VisibilityRoom::Reflect(Fields& f) { LF_FIELD(f, size); }

VisibleBox VisibilityRoom::box() const {
  // The abs keeps the first corner the lower one even for a negative size.
  const Vec3 c = transform().position(), half = glm::abs(size) * 0.5f;
  return {c - half, c + half};
}

}  // namespace lf::platform
