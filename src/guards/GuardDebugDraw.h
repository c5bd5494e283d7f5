#pragma once
// Line shapes for showing what guards sense: wire spheres, the edges of a
// view cone, rays. Drawn for the running frame through the render system.
#include "platform/core/Math.h"

namespace lf::platform {
class RenderSystem;
}

namespace lf::GuardDebugDraw {

// Three great circles.
void WireSphere(platform::RenderSystem& rs, const platform::Vec3& centre, float radius, const platform::Color& colour);
// The two edges of a cone of full angle `degrees` about `forward`, turned
// about the world's vertical, and, with `rim`, an arc joining their ends.
void ConeEdges(platform::RenderSystem& rs, const platform::Vec3& origin, const platform::Vec3& forward, float degrees,
               float length, const platform::Color& colour, bool rim);

}  // namespace lf::GuardDebugDraw
