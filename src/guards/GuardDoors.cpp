/*
 * Wraps DoorItem in small free functions, so that guard code can find, query and open doors
 * without including its header.
 */
#include "guards/GuardDoors.h"

#include "items/DoorItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf::GuardDoors {

DoorItem* DoorOn(platform::GameObject& object) { return object.GetComponent<DoorItem>(); }
bool IsOpened(const DoorItem& door) { return door.isOpened; }
void Open(DoorItem& door) { door.Interact(); }

bool AnyWithin(platform::Runtime& runtime, const platform::Vec3& point, float distance) {
  // Measures to each door object's position, not its collider, and stops at the first match.
  for (DoorItem* door : runtime.FindAll<DoorItem>())
    if (glm::distance(door->transform().position(), point) <= distance) return true;
  return false;
}

}  // namespace lf::GuardDoors
