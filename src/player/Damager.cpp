#include "player/Damager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace lf {

LF_REGISTER_COMPONENT(Damager)

void Damager::Reflect(platform::Fields& f) {
  f.field("deathText", deathText);
  f.field("deathSound", deathSound);
}

}  // namespace lf
