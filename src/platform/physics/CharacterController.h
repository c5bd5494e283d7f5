#pragma once
// The character capsule: an upright, kinematic capsule moved by Move() with
// collision and sliding. It steps onto ledges lower than stepOffset, does not
// walk up slopes steeper than slopeLimit (it slides down them instead), and
// keeps skinWidth of air between itself and what it touches. Gravity is the
// caller's business. While the component is disabled it is no collider at
// all and Move() does nothing.
//
// The capsule's centre is the object's point `center`; `height` counts both
// caps. The object's scale applies (height by y, radius by the larger of x, z).
#include "platform/physics/Collider.h"

namespace lf::platform {

class CharacterController : public Collider {
  LF_COMPONENT(CharacterController)
 public:
  float height = 2;
  float radius = 0.5f;
  Vec3 center{0, 0, 0};
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float skinWidth = 0.08f;

  // Moves the object by `displacement` as far as the world lets it.
  void Move(const Vec3& displacement);
  // Whether the last Move ended resting on walkable ground.
  bool isGrounded() const { return grounded_; }
  // The displacement actually made by the last Move, per second of its frame
  // or fixed step.
  Vec3 velocity() const { return velocity_; }
  // Changes the height about the capsule's centre.
  void SetHeight(float h);

  ColliderShape shape() const override;
  void Reflect(Fields& f) override;

 private:
  Vec3 Rise(Vec3 p, float distance, Physics& physics);
  Vec3 Side(Vec3 p, const Vec3& motion, bool mayStep, Physics& physics);
  // One sweep of the slide loops along `remaining`: false when there was
  // nothing left to move or the whole way was free (and taken); true with
  // the direction, length and first hit otherwise.
  bool SweepAlong(Vec3& p, const Vec3& remaining, Vec3& dir, float& length, SweepHit& hit, Physics& physics);
  bool TryStep(Vec3& p, const Vec3& rest, const SweepHit& hit, Physics& physics);
  bool StepHeight(const Vec3& p, const Vec3& dir, const SweepHit& hit, Physics& physics, float* height);
  // Comes down by up to `distance`; true when it came to rest on walkable ground.
  bool Descend(Vec3& p, float distance, Physics& physics);
  bool Walkable(const Vec3& p, const SweepHit& hit, Physics& physics) const;
  Vec3 Depenetrate(Vec3 at, Physics& physics);

  bool grounded_ = false;
  Vec3 velocity_{0, 0, 0};
  // The world shape of the last Move.
  float worldRadius_ = 0.5f;
  float worldHeight_ = 2;
  float minGroundY_ = 0.7f;  // the normal's y of the steepest walkable slope
};

}  // namespace lf::platform
