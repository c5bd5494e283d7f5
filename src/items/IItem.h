#pragma once
#include "items/IInteractable.h"

namespace lf {

// Marks the world items (cash, tools, doors, locks, hiding spots).
class IItem : public IInteractable {};

}  // namespace lf
