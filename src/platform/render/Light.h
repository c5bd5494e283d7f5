#pragma once
// The scene's directional light: it shines along its object's forward
// direction. Also carries the ambient light (sky above, ground below) and
// the distance fog of the scene it lights.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Light : public Component {
  LF_COMPONENT(Light)
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  Color ambientColor{0.35f, 0.37f, 0.42f, 1};
  Color groundColor{0.18f, 0.17f, 0.16f, 1};
  // Fog thickens from fogStart to fogEnd (world units); off while fogEnd <= fogStart.
  float fogStart = 0;
  float fogEnd = 0;

  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
