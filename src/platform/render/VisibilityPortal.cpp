#include "platform/render/VisibilityPortal.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(VisibilityPortal)

void VisibilityPortal::Reflect(Fields& f) {
  LF_FIELD(f, size);
  LF_FIELD(f, rooms);
  LF_FIELD(f, door);
}

void VisibilityPortal::Start() {
  if (GameObject* d = door.get()) {
    closedPosition_ = d->transform().localPosition();
    closedRotation_ = d->transform().localRotation();
    placed_ = true;
  }
}

VisibleBox VisibilityPortal::box() const {
  const Vec3 c = transform().position(), half = glm::abs(size) * 0.5f;
  return {c - half, c + half};
}

bool VisibilityPortal::open() const {
  GameObject* d = door.get();
  if (!d) return true;
  if (!placed_) return false;  // not started yet: still where the scene put it
  const Transform& t = d->transform();
  // A hundredth of a unit, or about one degree, from where it was shut.
  return glm::distance(t.localPosition(), closedPosition_) > 0.01f ||
         std::abs(glm::dot(t.localRotation(), closedRotation_)) < 0.99996f;
}

}  // namespace lf::platform
