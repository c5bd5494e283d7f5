#pragma once
// Ways over the navigation mesh, the guards' own walkable floor, that keep
// out of given boxes on the ground plan (the floor the cameras watch, door
// leaves standing open that the mesh does not know): where the shortest way
// crosses a box it goes by the box's corners instead, when the mesh lets it.
#include <vector>

#include "autopilot/LevelSurvey.h"
#include "platform/core/Math.h"

namespace lf::platform {
class Navigation;
}

namespace lf {

class RoutePlanner {
 public:
  RoutePlanner(const platform::Navigation& nav, std::vector<WatchedFloor> keepOut, float margin)
      : nav_(nav), all_(std::move(keepOut)), margin_(margin) {}

  // Floor points from `from` to `to`, both ends included; false when there
  // is no way (or none that keeps out of the boxes).
  bool Route(const platform::Vec3& from, const platform::Vec3& to, std::vector<platform::Vec3>& way) const;
  // Whether the way stays out of watched floor.
  bool Unwatched(const std::vector<platform::Vec3>& way) const;
  // Whether a floor point lies in a box to keep out of.
  bool Watched(const platform::Vec3& p) const;

  static float Length(const std::vector<platform::Vec3>& way);

 private:
  bool Leg(const platform::Vec3& from, const platform::Vec3& to, std::vector<platform::Vec3>& way) const;
  bool Detour(const platform::Vec3& from, const platform::Vec3& to, int depth, std::vector<platform::Vec3>& way) const;

  const platform::Navigation& nav_;
  const std::vector<WatchedFloor> all_;
  // The boxes a route keeps out of: not one it starts in (there is no
  // keeping out of it then), nor a soft one it ends in.
  mutable std::vector<WatchedFloor> watched_;
  float margin_;
};

}  // namespace lf
