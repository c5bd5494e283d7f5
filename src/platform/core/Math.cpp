#include "platform/core/Math.h"

#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace lf::platform {

namespace {
// Reported angles sit on a grid of a thousandth of a degree, worked out in
// double. The float rotation itself is good to about 1e-5 degrees, so a
// rotation built from angles in the reported form (0..360, at most three
// decimals) reads back as exactly those angles: a motion towards a pose can
// compare the angles it reached with its target and know it is there.
float ReportedAngle(double radians) {
  double deg = std::round(-glm::degrees(radians) * 1000.0) / 1000.0;
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg = 0;
  return float(deg) + 0.0f;  // no -0
}
}  // namespace

Quat QuatFromEuler(const Vec3& d) {
  Mat4 m = glm::eulerAngleYXZ(glm::radians(-d.y), glm::radians(-d.x), glm::radians(-d.z));
  return glm::normalize(glm::quat_cast(m));
}

Vec3 EulerFromQuat(const Quat& q) {
  double yaw, pitch, roll;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::dquat(q)), yaw, pitch, roll);
  return {ReportedAngle(pitch), ReportedAngle(yaw), ReportedAngle(roll)};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace lf::platform
