/*
 * Builds wire shapes out of straight lines and rays handed to the render system. Circles and arcs
 * are cut into kSegments pieces, and cone directions come from turning the forward vector with
 * Yawed.
 */
#include "guards/GuardDebugDraw.h"

#include <cmath>

#include "platform/render/RenderSystem.h"

namespace lf::GuardDebugDraw {

using platform::Color;
using platform::Vec3;

namespace {
// A full circle gets steps of 15 degrees.
constexpr int kSegments = 24;

// `v` turned by `degrees` about the world's vertical; positive turns right.
Vec3 Yawed(const Vec3& v, float degrees) {
  // Height and length are kept: (0, 0, -1) turned by 90 degrees becomes (1, 0, 0).
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}
}  // namespace

void WireSphere(platform::RenderSystem& rs, const Vec3& centre, float radius, const Color& colour) {
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 prev{};
    // Runs through kSegments inclusive to close the circle; the first point only sets prev.
    for (int i = 0; i <= kSegments; ++i) {
      float a = 2 * float(M_PI) * float(i) / kSegments;
      float c = std::cos(a) * radius, s = std::sin(a) * radius;
      Vec3 p = axis == 0 ? Vec3(0, c, s) : axis == 1 ? Vec3(c, 0, s) : Vec3(c, s, 0);
      if (i > 0) rs.DrawLine(centre + prev, centre + p, colour);
      prev = p;
    }
  }
}

void ConeEdges(platform::RenderSystem& rs, const Vec3& origin, const Vec3& forward, float degrees, float length,
               const Color& colour, bool rim) {
  // A zero vector cannot be normalized, so it falls back to -z.
  const Vec3 f = glm::length(forward) > 0 ? glm::normalize(forward) : Vec3(0, 0, -1);
  const float half = degrees * 0.5f;
  rs.DrawRay(origin, Yawed(f, -half) * length, colour);
  rs.DrawRay(origin, Yawed(f, half) * length, colour);
  if (!rim) return;
  Vec3 prev = origin + Yawed(f, -half) * length;
  for (int i = 1; i <= kSegments; ++i) {
    // For 90 degrees the arc runs from -45 to 45 in steps of 3.75.
    Vec3 p = origin + Yawed(f, -half + degrees * float(i) / kSegments) * length;
    rs.DrawLine(prev, p, colour);
    prev = p;
  }
}

}  // namespace lf::GuardDebugDraw
