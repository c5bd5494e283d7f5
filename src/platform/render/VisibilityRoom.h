#pragma once
// A room of a building for the renderer's room visibility: a box of `size`
// centred on its object. What is drawn inside it is left out while no open
// doorway leads the eye there (see RoomVisibility).
//
//   {"type": "VisibilityRoom", "size": [8, 3, 6]}
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RoomVisibility.h"

namespace lf::platform {

class VisibilityRoom : public Component {
  LF_COMPONENT(VisibilityRoom)
 public:
  Vec3 size{1, 1, 1};

  void Reflect(Fields& f) override;
  VisibleBox box() const;
};

}  // namespace lf::platform
