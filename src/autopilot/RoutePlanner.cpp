/*
 * Finds a way over the mesh and bends it round boxes it must not cross. Route first picks the
 * boxes that apply to this pair of ends, then asks the mesh for its own way, and only if that
 * crosses a box does Detour search by way of box corners. The chosen boxes stay in watched_, which
 * Unwatched and Detour read, so Unwatched called alone judges by the last Route; Watched goes by
 * the full list. Because Route rewrites that shared list, one planner must not serve two threads
 * at once.
 */
#include "autopilot/RoutePlanner.h"

#include <limits>

#include "platform/nav/Navigation.h"

namespace lf {

using platform::Vec2;
using platform::Vec3;

namespace {
// How far past a watched box's corner a detour goes.
constexpr float kCornerClearance = 0.35f;
// The mesh's answer must end this close to the goal to count as reaching it.
constexpr float kArrival = 0.6f;
}  // namespace

float RoutePlanner::Length(const std::vector<Vec3>& way) {
  float n = 0;
  for (size_t i = 1; i < way.size(); ++i) n += glm::distance(way[i - 1], way[i]);
  return n;
}

bool RoutePlanner::Watched(const Vec3& p) const {
  for (const WatchedFloor& w : all_)
    if (w.Contains(Plan(p), margin_)) return true;
  return false;
}

bool RoutePlanner::Unwatched(const std::vector<Vec3>& way) const {
  for (size_t i = 1; i < way.size(); ++i)
    for (const WatchedFloor& w : watched_)
      if (w.Crosses(Plan(way[i - 1]), Plan(way[i]), margin_)) return false;
  return true;
}

bool RoutePlanner::Leg(const Vec3& from, const Vec3& to, std::vector<Vec3>& way) const {
  way.clear();
  if (!nav_.FindPath(from, to, way) || way.empty()) return false;
  const Vec3 end = way.back();
  // Measured on the plan only; a difference in height does not count.
  return glm::length(Vec2(end.x - to.x, end.z - to.z)) <= kArrival;
}

bool RoutePlanner::Route(const Vec3& from, const Vec3& to, std::vector<Vec3>& way) const {
  watched_.clear();
  for (const WatchedFloor& w : all_) {
    if (w.Contains(Plan(from), margin_)) continue;
    if (w.Contains(Plan(to), margin_)) {
      if (w.hard) return false;
      continue;
    }
    watched_.push_back(w);
  }
  if (!Leg(from, to, way)) return false;
  if (Unwatched(way)) return true;
  // On failure way still holds the crossing path from Leg, so callers must go by the result.
  return Detour(from, to, 2, way);
}

// Through one corner of a crossed box, the shortest of those that work;
// the legs may detour once more.
bool RoutePlanner::Detour(const Vec3& from, const Vec3& to, int depth, std::vector<Vec3>& way) const {
  if (depth <= 0) return false;
  std::vector<Vec3> direct;
  if (!Leg(from, to, direct)) return false;
  if (Unwatched(direct)) {
    way = direct;
    return true;
  }
  float best = std::numeric_limits<float>::infinity();
  std::vector<Vec3> first, second, chosen;
  for (const WatchedFloor& w : watched_) {
    bool crossed = false;
    for (size_t i = 1; i < direct.size() && !crossed; ++i) crossed = w.Crosses(Plan(direct[i - 1]), Plan(direct[i]), margin_);
    if (!crossed) continue;
    // With a margin of 0.5 the corner stands 0.85 out, which is 0.35 beyond the edge Crosses tests
    // when grow is 0.
    const float g = margin_ + kCornerClearance;
    for (Vec2 c : {Vec2(w.min.x - g, w.min.y - g), Vec2(w.max.x + g, w.min.y - g), Vec2(w.min.x - g, w.max.y + g),
                   Vec2(w.max.x + g, w.max.y + g)}) {
      Vec3 corner;
      // The mesh may shift the point, and a corner of one box may lie in another, so the result is
      // tested again.
      if (!nav_.NearestPoint(Vec3(c.x, from.y, c.y), &corner, Vec3(0.3f, 2, 0.3f)) || Watched(corner)) continue;
      if (!Detour(from, corner, depth - 1, first) || !Detour(corner, to, depth - 1, second)) continue;
      const float n = Length(first) + Length(second);
      if (n >= best) continue;
      best = n;
      chosen = first;
      // The second half begins at the corner that ends the first, so its first point is skipped.
      // Leg refuses an empty way, which keeps begin() + 1 valid.
      chosen.insert(chosen.end(), second.begin() + 1, second.end());
    }
  }
  if (chosen.empty()) return false;
  way = chosen;
  return true;
}

}  // namespace lf
