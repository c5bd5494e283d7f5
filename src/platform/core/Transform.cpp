#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/GameObject.h"

namespace lf::platform {

const Transform* Transform::parentTransform() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkDirty() {
  ++stamp_;
  if (moved_ && !moveQueued_) {
    moveQueued_ = true;
    moved_->push_back(this);
  }
  if (dirty_) {
    // Invariant: below a dirty transform everything is dirty, but stamps
    // must still move so services notice every change.
    for (const auto& c : owner_.children()) c->transform().MarkDirty();
    return;
  }
  dirty_ = true;
  for (const auto& c : owner_.children()) c->transform().MarkDirty();
}

void Transform::WatchMoves(std::vector<Transform*>* moved) {
  if (moved_ != moved) {
    if (moved_ && moveQueued_) std::erase(*moved_, this);
    moveWatches_ = 0;
    moveQueued_ = false;
  }
  moved_ = moved;
  ++moveWatches_;
}

void Transform::UnwatchMoves() {
  if (moveWatches_ > 0 && --moveWatches_ > 0) return;
  if (moved_ && moveQueued_) std::erase(*moved_, this);
  moved_ = nullptr;
  moveWatches_ = 0;
  moveQueued_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parentTransform();
    world_ = p ? p->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  const Transform* p = parentTransform();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parentTransform();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parentTransform();
  SetLocalPosition(p ? Vec3(glm::inverse(p->localToWorld()) * Vec4(world, 1)) : world);
}

void Transform::SetRotation(const Quat& world) {
  const Transform* p = parentTransform();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::RotateYaw(float degrees) { SetLocalRotation(localRotation_ * QuatFromEuler({0, degrees, 0})); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

}  // namespace lf::platform
