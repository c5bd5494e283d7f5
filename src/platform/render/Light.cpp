/*
 * Registers the component type and passes its colours, intensity and fog distances to Fields for
 * reflection.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Light)

void Light::Reflect(Fields& f) {
  LF_FIELD(f, color);
  LF_FIELD(f, intensity);
  LF_FIELD(f, ambientColor);
  LF_FIELD(f, groundColor);
  LF_FIELD(f, fogStart);
  LF_FIELD(f, fogEnd);
}

}  // namespace lf::platform
