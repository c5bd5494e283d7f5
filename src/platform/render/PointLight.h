#pragma once
// A lamp: light from its object's position that fades out at `range`
// (world units). Each drawn mesh is lit by the few lamps nearest to it on
// top of the scene's directional Light; surfaces with a baked lightmap
// already hold the lamps' light and skip them.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class PointLight : public Component {
  LF_COMPONENT(PointLight)
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 5;

  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
