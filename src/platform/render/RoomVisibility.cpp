#include "platform/render/RoomVisibility.h"

#include <algorithm>

namespace lf::platform {

bool VisibleBox::Holds(const Vec3& p, float margin) const {
  return p.x > min.x + margin && p.x < max.x - margin && p.y > min.y + margin && p.y < max.y - margin &&
         p.z > min.z + margin && p.z < max.z - margin;
}

std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 w = row(3);
  return {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
}

bool BoxInFrustum(const std::array<Vec4, 6>& planes, const VisibleBox& box) {
  for (const Vec4& p : planes) {
    // The corner furthest along the plane's normal.
    const Vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                   p.z >= 0 ? box.max.z : box.min.z);
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

namespace {

// A part of the picture in normalised device coordinates.
struct ScreenRect {
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // empty
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool Holds(const ScreenRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

ScreenRect Whole() { return {-1, -1, 1, 1}; }

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  if (a.empty()) return b;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The outline of a box on screen. Edges that reach behind the eye are cut
// just in front of it, so the outline runs off the picture on their side.
ScreenRect Outline(const VisibleBox& box, const Mat4& vp) {
  constexpr float kNearW = 1e-3f;
  Vec4 c[8];
  for (int k = 0; k < 8; ++k)
    c[k] = vp * Vec4((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z, 1);
  ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
  bool any = false;
  const auto add = [&](const Vec4& p) {
    r.x0 = std::min(r.x0, p.x / p.w);
    r.x1 = std::max(r.x1, p.x / p.w);
    r.y0 = std::min(r.y0, p.y / p.w);
    r.y1 = std::max(r.y1, p.y / p.w);
    any = true;
  };
  for (int k = 0; k < 8; ++k) {
    if (c[k].w >= kNearW) add(c[k]);
    for (int axis = 1; axis < 8; axis <<= 1) {
      const int n = k | axis;
      if (n == k) continue;  // each edge once, from its lower corner
      const Vec4 &a = c[k], &b = c[n];
      if ((a.w >= kNearW) != (b.w >= kNearW)) add(a + (b - a) * ((kNearW - a.w) / (b.w - a.w)));
    }
  }
  if (!any) return {};
  return Intersect(r, Whole());
}

}  // namespace

std::vector<bool> VisibleRooms(const std::vector<VisibleBox>& rooms, const std::vector<RoomPortal>& portals,
                               const Vec3& eye, const Mat4& viewProjection) {
  std::vector<bool> seen(rooms.size(), false);
  int start = -1;
  for (size_t r = 0; r < rooms.size() && start < 0; ++r)
    if (rooms[r].Holds(eye)) start = int(r);
  if (start < 0) {
    seen.assign(rooms.size(), true);
    return seen;
  }
  const auto valid = [&](int r) { return r >= 0 && size_t(r) < rooms.size(); };
  std::vector<ScreenRect> through(rooms.size());  // the part of the picture each room shows in
  through[size_t(start)] = Whole();
  seen[size_t(start)] = true;
  std::vector<int> queue{start};
  // Each pass can only widen a room's part, so this ends; the bound is a guard.
  for (size_t step = 0; !queue.empty() && step < 4 * rooms.size() * (portals.size() + 1); ++step) {
    const int here = queue.back();
    queue.pop_back();
    for (const RoomPortal& p : portals) {
      if (!p.open || !valid(p.a) || !valid(p.b) || (p.a != here && p.b != here)) continue;
      const int there = p.a == here ? p.b : p.a;
      const ScreenRect part = Intersect(through[size_t(here)], Outline(p.opening, viewProjection));
      if (part.empty() || (seen[size_t(there)] && through[size_t(there)].Holds(part))) continue;
      through[size_t(there)] = Union(through[size_t(there)], part);
      seen[size_t(there)] = true;
      queue.push_back(there);
    }
  }
  return seen;
}

}  // namespace lf::platform
