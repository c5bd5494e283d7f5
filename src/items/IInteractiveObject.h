#pragma once
#include "items/IInteractable.h"

namespace lf {

// Marks interactables that open and close.
class IInteractiveObject : public IInteractable {};

}  // namespace lf
