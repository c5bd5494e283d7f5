/*
 * Registers the component and exposes its two button references as fields, with no behaviour here.
 */
#include "platform/ui/FocusPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(FocusPanel)

void FocusPanel::Reflect(Fields& f) {
  LF_FIELD(f, defaultButton);
  LF_FIELD(f, cancelButton);
}

}  // namespace lf::platform
