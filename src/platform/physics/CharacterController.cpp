#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(CharacterController)

namespace {
constexpr float kTiny = 1e-6f;
constexpr int kSlideIterations = 4;
// How far past a contact the probes for steps and ledges look.
constexpr float kProbeNudge = 0.01f;

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
}  // namespace

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.axis = 1;
  s.upright = true;
  return s;
}

void CharacterController::Reflect(Fields& f) {
  // Never a trigger, so the base's switch is not offered.
  LF_FIELD(f, height);
  LF_FIELD(f, radius);
  LF_FIELD(f, center);
  LF_FIELD(f, stepOffset);
  LF_FIELD(f, slopeLimit);
  LF_FIELD(f, skinWidth);
}

void CharacterController::SetHeight(float h) {
  height = h;
  if (Physics* physics = gameObject().runtime().Get<Physics>()) physics->Sync(*this);
}

// Up (a jump) first, then sideways with steps, then down: the order keeps a
// large pull down from eating the sideways motion on uneven ground.
void CharacterController::Move(const Vec3& displacement) {
  if (!isActiveAndEnabled()) return;
  Runtime& rt = gameObject().runtime();
  const float dt = rt.time().deltaTime;
  Transform& t = transform();
  const Vec3 start = t.TransformPoint(center);
  Physics* physics = rt.Get<Physics>();
  if (!physics) {
    // No world to collide with.
    t.SetPosition(t.position() + displacement);
    velocity_ = dt > 0 ? displacement / dt : Vec3(0);
    grounded_ = false;
    return;
  }

  const Vec3 s = glm::abs(t.lossyScale());
  worldRadius_ = std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
  worldHeight_ = std::max(std::abs(height) * s.y, 2 * worldRadius_);
  minGroundY_ = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;

  Vec3 p;
  bool grounded = false;
  {
    Physics::Batch batch(*physics);  // nothing else moves during the move
    p = Depenetrate(start, *physics);
    if (displacement.y > 0) p = Rise(p, displacement.y, *physics);
    const Vec3 flat = Flat(displacement);
    if (glm::length(flat) > kTiny) p = Side(p, flat, displacement.y <= 0 && stepOffset > 0, *physics);
    if (displacement.y < 0) grounded = Descend(p, -displacement.y, *physics);
  }

  t.SetPosition(t.position() + (p - start));
  velocity_ = dt > 0 ? (p - start) / dt : Vec3(0);
  grounded_ = grounded;
  physics->Sync(*this);
}

Vec3 CharacterController::Rise(Vec3 p, float distance, Physics& physics) {
  SweepHit hit;
  float travel = distance;
  if (physics.SweepCapsule(p, worldRadius_, worldHeight_, kUp, distance + skinWidth, &hit, this))
    travel = std::clamp(hit.distance - skinWidth, 0.0f, distance);
  p.y += travel;
  return p;
}

bool CharacterController::SweepAlong(Vec3& p, const Vec3& remaining, Vec3& dir, float& length, SweepHit& hit,
                                     Physics& physics) {
  length = glm::length(remaining);
  if (length < kTiny) return false;
  dir = remaining / length;
  if (physics.SweepCapsule(p, worldRadius_, worldHeight_, dir, length + skinWidth, &hit, this)) return true;
  p += remaining;
  return false;
}

Vec3 CharacterController::Side(Vec3 p, const Vec3& motion, bool mayStep, Physics& physics) {
  Vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    Vec3 dir;
    float length = 0;
    SweepHit hit;
    if (!SweepAlong(p, remaining, dir, length, hit, physics)) break;
    // Sideways everything is a wall: slopes and ledges are climbed by steps.
    Vec3 n = Flat(hit.normal);
    if (glm::length(n) < 1e-3f) break;
    n = glm::normalize(n);
    // Stop skinWidth short of the wall, measured along its normal.
    const float facing = std::max(-glm::dot(dir, n), 0.25f);
    const float travel = std::clamp(hit.distance - skinWidth / facing, 0.0f, length);
    p += dir * travel;
    const Vec3 rest = remaining - dir * travel;
    if (mayStep && TryStep(p, rest, hit, physics)) break;
    remaining = rest - n * glm::dot(rest, n);
    if (glm::dot(remaining, motion) <= 0) break;  // never turn back on the motion
  }
  return p;
}

// The height above our ground of the walkable top of what `hit` met, if it
// has one within reach of a step.
bool CharacterController::StepHeight(const Vec3& p, const Vec3& dir, const SweepHit& hit, Physics& physics,
                                     float* height) {
  const float ground = p.y - worldHeight_ / 2 - skinWidth;
  const float reach = stepOffset + skinWidth;
  Vec3 probe = hit.point + dir * kProbeNudge;
  probe.y = ground + reach;
  RaycastHit top;
  if (!physics.Raycast(probe, -kUp, reach + skinWidth, &top, kAllLayers)) return false;
  if (top.normal.y < minGroundY_) return false;
  *height = top.point.y - ground;
  return *height > 1e-3f && *height <= stepOffset + 1e-4f;
}

bool CharacterController::TryStep(Vec3& p, const Vec3& rest, const SweepHit& hit, Physics& physics) {
  if (glm::length(rest) < kTiny) return false;
  float height = 0;
  if (!StepHeight(p, glm::normalize(rest), hit, physics, &height)) return false;
  const float lift = height + skinWidth;
  Vec3 q = Rise(p, lift, physics);
  if (q.y - p.y < height) return false;  // a ceiling over the step
  const float raised = q.y - p.y;
  q = Side(q, rest, false, physics);
  if (glm::length(Flat(q - p)) < 1e-4f) return false;
  if (!Descend(q, raised + skinWidth, physics)) return false;
  p = q;
  return true;
}

bool CharacterController::Descend(Vec3& p, float distance, Physics& physics) {
  Vec3 remaining(0, -distance, 0);
  const Vec3 motion = remaining;
  for (int i = 0; i < kSlideIterations; ++i) {
    Vec3 dir;
    float length = 0;
    SweepHit hit;
    if (!SweepAlong(p, remaining, dir, length, hit, physics)) break;
    const Vec3 n = hit.normal;
    const float facing = std::max(-glm::dot(dir, n), 0.25f);
    const float travel = std::min(hit.distance - skinWidth / facing, length);
    if (Walkable(p, hit, physics)) {
      // Resting: closer than the skin (after a step onto an edge) backs off,
      // upwards, so only as far as a ceiling allows.
      const float rest = std::max(travel, -skinWidth);
      if (rest >= 0) p += dir * rest;
      else p = Rise(p, -rest, physics);
      return true;
    }
    p += dir * std::max(travel, 0.0f);
    // Too steep to stand on: slide down along it.
    const Vec3 rest = remaining - dir * std::max(travel, 0.0f);
    remaining = rest - n * glm::dot(rest, n);
    if (glm::dot(remaining, motion) <= 0) break;
  }
  return false;
}

// Whether the surface under a contact can be stood on. The contact normal of
// a capsule resting on an edge leans however far the edge is from the axis,
// so a leaning one is checked against the face just past the contact.
bool CharacterController::Walkable(const Vec3& p, const SweepHit& hit, Physics& physics) const {
  if (hit.normal.y >= minGroundY_) return true;
  if (hit.normal.y <= 0.01f) return false;
  Vec3 out = Flat(hit.point - p);
  out = glm::length(out) > kTiny ? glm::normalize(out) : Vec3(0);
  RaycastHit face;
  const Vec3 probe = hit.point + out * kProbeNudge + kUp * 0.1f;
  if (!physics.Raycast(probe, -kUp, 0.2f, &face, kAllLayers)) return false;
  return face.normal.y >= minGroundY_;
}

Vec3 CharacterController::Depenetrate(Vec3 at, Physics& physics) {
  for (int i = 0; i < 4; ++i) {
    auto found = physics.CapsulePenetrations(at, worldRadius_, worldHeight_, this);
    if (found.empty() || found.front().depth < 1e-4f) break;
    at += found.front().normal * (found.front().depth + 1e-3f);
  }
  return at;
}

}  // namespace lf::platform
