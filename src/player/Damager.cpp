/*
 * Registers the component and reflects the text and sound HealthSystem uses on the fatal hit.
 */
#include "player/Damager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace lf {

LF_REGISTER_COMPONENT(Damager)

void Damager::Reflect(platform::Fields& f) {
  LF_FIELD(f, deathText);
  LF_FIELD(f, deathSound);
}

}  // namespace lf
