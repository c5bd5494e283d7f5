#pragma once
#include "platform/physics/Collider.h"

namespace lf::platform {

// A box of `size` centred on `center`, in the object's frame (scaled).
class BoxCollider : public Collider {
  LF_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  ColliderShape shape() const override;
  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
