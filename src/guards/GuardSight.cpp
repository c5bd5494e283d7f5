/*
 * Answers whether a guard could see a point, in order of cost: ConeOf reads the eyes, InCone
 * checks reach and angle, and LineClear casts a ray only for points that pass. WithinAngle is
 * shared with EnemyAI's own look.
 */
#include "guards/GuardSight.h"

#include <algorithm>
#include <cmath>

#include "guards/EnemyAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

namespace lf::GuardSight {

using platform::Vec3;

namespace {
// A direction on the cone's edge, give or take rounding, is outside it.
constexpr double kEdgeSlackDegrees = 1e-4;
}  // namespace

bool WithinAngle(const Vec3& forward, const Vec3& direction, float openingDegrees) {
  // Rounding can push the dot product just past 1, where acos would give NaN.
  const double cosine = std::clamp(double(glm::dot(glm::normalize(forward), direction)), -1.0, 1.0);
  const double angle = glm::degrees(std::acos(cosine));
  // An opening of 90 degrees admits angles below 44.9999, so exactly 45 is out.
  return angle < double(openingDegrees) * 0.5 - kEdgeSlackDegrees;
}

bool InCone(const ViewCone& cone, const Vec3& point) {
  const float distance = glm::distance(cone.eye, point);
  // A point exactly at the cone's length still counts.
  if (distance <= 0 || distance > cone.length) return false;
  return WithinAngle(cone.forward, (point - cone.eye) / distance, cone.angle);
}

bool LineClear(platform::Physics& physics, const Vec3& eye, const Vec3& point, unsigned obstacleLayers) {
  const float distance = glm::distance(eye, point);
  // A point at the eye has nothing in between, and no direction to cast along.
  if (distance <= 0) return true;
  return !physics.Raycast(eye, (point - eye) / distance, distance, nullptr, obstacleLayers);
}

bool ConeOf(const EnemyAI& ai, ViewCone& cone) {
  platform::GameObject* eyes = ai.eyes();
  if (!eyes) return false;
  cone.eye = eyes->transform().position();
  cone.forward = eyes->transform().forward();
  cone.angle = ai.viewAngle();
  cone.length = ai.viewDistance();
  return true;
}

bool WouldSee(const EnemyAI& ai, const Vec3& point) {
  ViewCone cone;
  if (!ConeOf(ai, cone) || !InCone(cone, point)) return false;
  platform::Physics* physics = ai.gameObject().runtime().Get<platform::Physics>();
  // Without physics the line cannot be checked, and the answer is no.
  return physics && LineClear(*physics, cone.eye, point, ai.obstacleLayers());
}

}  // namespace lf::GuardSight
