#include "platform/core/Math.h"

#include <glm/gtx/euler_angles.hpp>

namespace lf::platform {

namespace {
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Rounding noise just below 360 reads as 0.
  if (w >= 359.9995f) w = 0;
  return w;
}
}  // namespace

Quat QuatFromEuler(const Vec3& d) {
  Mat4 m = glm::eulerAngleYXZ(glm::radians(-d.y), glm::radians(-d.x), glm::radians(-d.z));
  return glm::normalize(glm::quat_cast(m));
}

Vec3 EulerFromQuat(const Quat& q) {
  float yaw, pitch, roll;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
  return {Wrap360(-glm::degrees(pitch)), Wrap360(-glm::degrees(yaw)), Wrap360(-glm::degrees(roll))};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace lf::platform
