#include "platform/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace lf::platform {

namespace {

float AngleBetween(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-8f || lb < 1e-8f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// The interior angle opposite side `c` of a triangle with sides a, b, c.
float LawOfCosines(float a, float b, float c) {
  return std::acos(std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0f, 1.0f));
}

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : fallback;
}

// A unit vector at right angles to `v`.
Vec3 AnyPerpendicular(const Vec3& v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return SafeNormalize(glm::cross(v, other), Vec3(0, 0, 1));
}

}  // namespace

TwoBonePose SolveTwoBone(const TwoBoneChain& chain, const Vec3& target, const Vec3& bendHint) {
  const Vec3& a = chain.root;
  const Vec3& b = chain.mid;
  const Vec3& c = chain.end;
  const float upper = glm::length(b - a), lower = glm::length(c - b);
  TwoBonePose out{chain.rootRotation, chain.midRotation, b, c};
  if (upper < 1e-6f || lower < 1e-6f) return out;

  // How far the end should be from the root: never quite straight (the
  // bending plane stays known) and never closer than the bones can fold.
  const float slack = 1e-4f * (upper + lower);
  const float reach = std::clamp(glm::length(target - a), std::abs(upper - lower) + slack, upper + lower - slack);

  // The plane the limb bends in, from the pose or from the hint.
  const Vec3 toEnd = SafeNormalize(c - a, SafeNormalize(target - a, Vec3(0, -1, 0)));
  Vec3 axis = glm::cross(c - a, b - a);
  if (glm::length(axis) < 1e-6f * upper * lower) axis = glm::cross(toEnd, bendHint);
  axis = SafeNormalize(axis, AnyPerpendicular(toEnd));

  // Open or close the two joints so the root-to-end distance is `reach`.
  const float rootNow = AngleBetween(c - a, b - a);
  const float midNow = AngleBetween(a - b, c - b);
  const float rootWant = LawOfCosines(upper, reach, lower);
  const float midWant = LawOfCosines(upper, lower, reach);
  const Quat r0 = glm::angleAxis(rootWant - rootNow, axis);
  const Quat r1 = glm::angleAxis(midWant - midNow, axis);

  // Where the end lies after that, then the swing of the whole limb onto the target.
  const Vec3 mid1 = a + r0 * (b - a);
  const Vec3 end1 = mid1 + r0 * (r1 * (c - b));
  const Vec3 from = SafeNormalize(end1 - a, toEnd);
  const Vec3 to = SafeNormalize(target - a, from);
  Quat swing;
  const float d = glm::dot(from, to);
  if (d > 1 - 1e-7f) swing = Quat(1, 0, 0, 0);
  else if (d < -1 + 1e-6f) swing = glm::angleAxis(glm::pi<float>(), axis);
  else swing = glm::angleAxis(std::acos(std::clamp(d, -1.0f, 1.0f)), glm::normalize(glm::cross(from, to)));

  out.rootRotation = glm::normalize(swing * r0 * chain.rootRotation);
  out.midRotation = glm::normalize(swing * r0 * r1 * chain.midRotation);
  out.mid = a + swing * (mid1 - a);
  out.end = a + swing * (end1 - a);
  return out;
}

}  // namespace lf::platform
