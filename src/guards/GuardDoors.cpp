#include "guards/GuardDoors.h"

#include "platform/core/GameObject.h"

// Doors are their own component; until it is part of the build, no object
// is a door and guards walk through open doorways only.
#if __has_include("items/DoorItem.h")
#include "items/DoorItem.h"

namespace lf::GuardDoors {
DoorItem* DoorOn(platform::GameObject& object) { return object.GetComponent<DoorItem>(); }
bool IsOpened(const DoorItem& door) { return door.isOpened; }
void Open(DoorItem& door) { door.Interact(); }
}  // namespace lf::GuardDoors

#else

namespace lf::GuardDoors {
DoorItem* DoorOn(platform::GameObject&) { return nullptr; }
bool IsOpened(const DoorItem&) { return true; }
void Open(DoorItem&) {}
}  // namespace lf::GuardDoors

#endif
