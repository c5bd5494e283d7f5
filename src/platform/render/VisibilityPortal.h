#pragma once
// A doorway between two VisibilityRooms: an opening of `size` centred on
// its object. With a `door`, the doorway is shut while that door stands
// where it stood when the scene started, and open once it has moved
// (turned or slid) from there; without one (an arch, a glass door) it is
// always open.
//
//   {"type": "VisibilityPortal", "size": [0.4, 2.2, 1.5],
//    "rooms": ["Bank/Rooms/Vault", "Bank/Rooms/Corridor"], "door": "Bank/Doors/Door_Vault_Corridor"}
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/RoomVisibility.h"

namespace lf::platform {

class VisibilityRoom;

class VisibilityPortal : public Component {
  LF_COMPONENT(VisibilityPortal)
 public:
  Vec3 size{1, 1, 1};
  std::vector<Ref<GameObject>> rooms;  // the two rooms it joins
  Ref<GameObject> door;

  void Reflect(Fields& f) override;
  VisibleBox box() const;
  bool open() const;

 protected:
  void Start() override;

 private:
  bool placed_ = false;
  Vec3 closedPosition_{0, 0, 0};
  Quat closedRotation_{1, 0, 0, 0};
};

}  // namespace lf::platform
