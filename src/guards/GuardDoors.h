#pragma once
// What guards use of doors: the door on a scene object, whether it is open
// (or opening), and opening it through its own Interact.
#include "platform/core/Math.h"

namespace lf::platform {
class GameObject;
class Runtime;
}

namespace lf {

class DoorItem;

namespace GuardDoors {
DoorItem* DoorOn(platform::GameObject& object);
bool IsOpened(const DoorItem& door);
void Open(DoorItem& door);
// Whether some door's object stands within `distance` of `point`.
bool AnyWithin(platform::Runtime& runtime, const platform::Vec3& point, float distance);
}  // namespace GuardDoors

}  // namespace lf
