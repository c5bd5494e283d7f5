#pragma once
// Opacity for a whole subtree: every Text and Image under this object is
// drawn with its alpha multiplied by `alpha`. Animators' "opacity" tracks
// write it (and add one where none is).
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Component.h"

namespace lf::platform {

class CanvasGroup : public Behaviour, public AnimatedProperties {
  LF_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  // When false, pointers pass through everything under this object.
  bool blocksRaycasts = true;

  void Reflect(Fields& f) override;
  // "opacity" (x).
  bool SetAnimated(std::string_view property, const Vec4& value) override;

  // Product of the alphas of the enabled groups on `object` and above it.
  static float OpacityAt(const GameObject& object);
  // False when an enabled group on or above `object` blocks no raycasts.
  static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace lf::platform
