#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Light)

void Light::Reflect(Fields& f) {
  f.field("color", color);
  f.field("intensity", intensity);
  f.field("ambientColor", ambientColor);
  f.field("groundColor", groundColor);
  f.field("fogStart", fogStart);
  f.field("fogEnd", fogEnd);
}

}  // namespace lf::platform
