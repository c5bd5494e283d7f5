#pragma once
// Which rooms of a building can be seen from the eye: the room the eye is
// in, and every room seen through an open doorway of a room already seen,
// within the part of the picture that the doorways on the way leave open
// (each doorway narrows the view to its outline on screen). Rooms behind
// closed doors, or whose doorways are out of sight, are not drawn. When the
// eye is in no room (outside, or in a doorway between two) every room
// counts as seen: the answer may draw too much, never too little.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

struct VisibleBox {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  // Strictly inside, by more than `margin`: what stands on a room's edge
  // (a wall between two rooms) is in neither.
  bool Holds(const Vec3& p, float margin = 0) const;
};

struct RoomPortal {
  int a = -1, b = -1;  // the rooms it joins, by index
  VisibleBox opening;  // the doorway's box, through the wall
  bool open = true;
};

// The six planes of a view-projection's frustum, each (normal, offset) with
// the inside where dot(normal, p) + offset >= 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProjection);
// False when the box lies wholly outside one of the planes.
bool BoxInFrustum(const std::array<Vec4, 6>& planes, const VisibleBox& box);

// One flag per room; empty `rooms` gives an empty answer.
std::vector<bool> VisibleRooms(const std::vector<VisibleBox>& rooms, const std::vector<RoomPortal>& portals,
                               const Vec3& eye, const Mat4& viewProjection);

}  // namespace lf::platform
