#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are derived on demand and cached until something above moves.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalScale(const Vec3& s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  // Turn about this object's own vertical axis; positive turns right.
  void RotateYaw(float degrees);

  const Mat4& localToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Changes whenever the world placement may have changed (this object or
  // anything above it moved). Services compare it to skip unmoved objects.
  // Every change takes a number from one counter that only grows, and an
  // object's stamp is the latest number on its way up to the root, so a
  // stamp never comes back to a value it had.
  uint64_t stamp() const;

  // Called by the hierarchy when the parent changes.
  void ParentChanged() { Changed(); }

  // For a service that follows only what moved (the physics world): while
  // watched, the transform adds itself to `moved` once when it or anything
  // above it moves, and again only after the service called MoveHandled().
  // Watches count, so several colliders on one object share the list.
  void WatchMoves(std::vector<Transform*>* moved);
  void UnwatchMoves();
  // Also brings the cached world placement up to date, so that the next
  // move above reaches this transform again.
  void MoveHandled();
  bool moveQueued() const { return moveQueued_; }

 private:
  // A local change: a new stamp here, and the world placement of this
  // transform and everything below it to be derived again.
  void Changed();
  // Marks this transform and its subtree dirty. Below a dirty transform
  // everything is dirty already, and every watched transform there is
  // queued, so the walk stops at the first dirty one.
  void MarkDirty();
  // Derives the world matrix, rotation and scale from the parent's.
  void Refresh() const;
  const Transform* parentTransform() const;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool dirty_ = true;
  uint64_t changedAt_;  // the counter's number at the last local change
  std::vector<Transform*>* moved_ = nullptr;
  int moveWatches_ = 0;
  bool moveQueued_ = false;
};

}  // namespace lf::platform
