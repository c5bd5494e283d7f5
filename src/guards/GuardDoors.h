#pragma once
// What guards use of doors: the door on a scene object, whether it is open
// (or opening), and opening it through its own Interact.
namespace lf::platform {
class GameObject;
}

namespace lf {

class DoorItem;

namespace GuardDoors {
DoorItem* DoorOn(platform::GameObject& object);
bool IsOpened(const DoorItem& door);
void Open(DoorItem& door);
}  // namespace GuardDoors

}  // namespace lf
