/*
 * Keeps each object's placement relative to its parent and derives the world placement only when
 * asked. Local setters end in Changed(), which takes a new stamp and marks the subtree dirty; the
 * world getters call Refresh() when dirty, which first brings a dirty parent up to date. Watched
 * transforms are also put on their service's list as they turn dirty, and rely on MoveHandled() to
 * be queued again.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>

#include "platform/core/GameObject.h"

namespace lf::platform {

const Transform* Transform::parentTransform() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

namespace {

// Numbers for changes, shared by every transform; only ever grows.
uint64_t NextChange() {
  static std::atomic<uint64_t> counter{0};
  // fetch_add returns the old count, so the first number handed out is 1.
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Transform::Transform(GameObject& owner) : owner_(owner), changedAt_(NextChange()) {}

uint64_t Transform::stamp() const {
  uint64_t s = changedAt_;
  for (const Transform* t = parentTransform(); t; t = t->parentTransform()) s = std::max(s, t->changedAt_);
  return s;
}

void Transform::Changed() {
  changedAt_ = NextChange();
  MarkDirty();
}

void Transform::MarkDirty() {
  // A watched transform is queued whenever it is dirty (MoveHandled cleans
  // it), so one already queued needs nothing more.
  if (dirty_) return;
  dirty_ = true;
  if (moved_ && !moveQueued_) {
    moveQueued_ = true;
    moved_->push_back(this);
  }
  for (const auto& c : owner_.children()) c->transform().MarkDirty();
}

void Transform::MoveHandled() {
  moveQueued_ = false;
  // Without the refresh the transform would stay dirty, and MarkDirty() would stop here at the
  // next move without queuing it.
  if (dirty_) Refresh();
}

void Transform::WatchMoves(std::vector<Transform*>* moved) {
  if (moved_ != moved) {
    // Moving to another list drops this transform from the old one, which would otherwise keep an
    // entry whose queue flag has been cleared, and starts the count anew.
    if (moved_ && moveQueued_) std::erase(*moved_, this);
    moveWatches_ = 0;
    moveQueued_ = false;
  }
  moved_ = moved;
  ++moveWatches_;
  // Dirty means "moved since last looked at": the new watcher hears of it.
  if (dirty_ && moved_ && !moveQueued_) {
    moveQueued_ = true;
    moved_->push_back(this);
  }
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
  Changed();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Changed();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Changed();
}

void Transform::Refresh() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (const Transform* p = parentTransform()) {
    // Only a dirty parent needs this: a clean one has clean ancestors, because marking dirty
    // reaches everything below.
    if (p->dirty_) p->Refresh();
    world_ = p->world_ * local;
    worldRotation_ = p->worldRotation_ * localRotation_;
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) Refresh();
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  if (dirty_) Refresh();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  if (dirty_) Refresh();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parentTransform();
  // The setters store local values only, so the point is taken into the parent's space. Under an
  // unturned, unscaled parent at (5, 0, 0), world (7, 0, 0) gives local (2, 0, 0).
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

// Multiplying on the right turns about the object's own axis; on the left it would be the
// parent's.
void Transform::RotateYaw(float degrees) { SetLocalRotation(localRotation_ * QuatFromEuler({0, degrees, 0})); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

}  // namespace lf::platform
