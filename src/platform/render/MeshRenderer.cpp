#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Reflect(Fields& f) {
  f.field("mesh", mesh);
  f.field("color", color);
  f.field("emissive", emissive);
  f.field("highlight", highlight);
  f.field("highlightColor", highlightColor);
}

}  // namespace lf::platform
