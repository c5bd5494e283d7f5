#pragma once
// Ways over the navigation mesh, the guards' own walkable floor. A careful
// way keeps round the floor the cameras watch: where the shortest way
// crosses a watched box it goes by the box's corners instead, when the mesh
// lets it.
#include <vector>

#include "autopilot/LevelSurvey.h"
#include "platform/core/Math.h"

namespace lf::platform {
class Navigation;
}

namespace lf {

class RoutePlanner {
 public:
  RoutePlanner(const platform::Navigation& nav, const std::vector<WatchedFloor>& watched, bool avoidWatched,
               float margin)
      : nav_(nav), watched_(watched), avoid_(avoidWatched), margin_(margin) {}

  // Floor points from `from` to `to`, both ends included; false when there
  // is no way (or none that keeps out of watched floor, for a careful one).
  bool Route(const platform::Vec3& from, const platform::Vec3& to, std::vector<platform::Vec3>& way) const;
  // Whether the way stays out of watched floor.
  bool Unwatched(const std::vector<platform::Vec3>& way) const;
  // Whether a floor point is watched.
  bool Watched(const platform::Vec3& p) const;

  static float Length(const std::vector<platform::Vec3>& way);

 private:
  bool Leg(const platform::Vec3& from, const platform::Vec3& to, std::vector<platform::Vec3>& way) const;
  bool Detour(const platform::Vec3& from, const platform::Vec3& to, int depth, std::vector<platform::Vec3>& way) const;

  const platform::Navigation& nav_;
  const std::vector<WatchedFloor>& watched_;
  bool avoid_;
  float margin_;
};

}  // namespace lf
