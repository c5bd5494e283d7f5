#pragma once
// Vector types and the angle convention of the engine.
//
// World: y is up, a neutral object looks along -z with +x on its right.
// Euler angles are degrees, as a designer reads them: x = pitch (positive
// looks down), y = yaw (positive turns right, clockwise seen from above),
// z = roll. They apply roll first, then pitch, then yaw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lf::platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Red, green, blue, opacity, each 0..1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
}  // namespace Colors

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, -1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat QuatFromEuler(const Vec3& degrees);
// Angles in [0, 360), as the engine reports them: on a grid of a thousandth
// of a degree, so angles of that form read back exactly (see Math.cpp).
Vec3 EulerFromQuat(const Quat& q);

float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Clamp01(float v);

}  // namespace lf::platform
