/*
 * Finds the touch service through the runtime that holds the control's game object.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"

namespace lf::platform {

TouchControls* OnScreenControl::controls() const { return gameObject().runtime().Get<TouchControls>(); }

}  // namespace lf::platform
