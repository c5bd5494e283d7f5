/*
 * Switches the linked effect object on or off with the crouch state, and does nothing when none is
 * linked.
 */
#include "ui/CrouchOverlay.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "ui/HudLinks.h"

namespace lf {

LF_REGISTER_COMPONENT(CrouchOverlay)

void CrouchOverlay::Reflect(platform::Fields& f) { LF_FIELD(f, hiddenEffect); }

void CrouchOverlay::Show(bool crouching) { hud::SetActive(hiddenEffect, crouching); }

}  // namespace lf
