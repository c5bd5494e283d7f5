#include "guards/GuardDoors.h"

#include "items/DoorItem.h"
#include "platform/core/GameObject.h"

namespace lf::GuardDoors {

DoorItem* DoorOn(platform::GameObject& object) { return object.GetComponent<DoorItem>(); }
bool IsOpened(const DoorItem& door) { return door.isOpened; }
void Open(DoorItem& door) { door.Interact(); }

}  // namespace lf::GuardDoors
