/*
 * Registers the lamp component and lists its colour, intensity and range as reflected fields.
 */
#include "platform/render/PointLight.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(PointLight)

void PointLight::Reflect(Fields& f) {
  LF_FIELD(f, color);
  LF_FIELD(f, intensity);
  LF_FIELD(f, range);
}

}  // namespace lf::platform
