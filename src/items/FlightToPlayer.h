#pragma once
// The flight of a collected item (loot or a tool) to the player: each frame
// it blends toward the interaction camera by frame time x 20 of the way,
// and it has arrived once it is closer than 0.2.
namespace lf::platform {
class Component;
}

namespace lf {

// Moves the item's object one step toward the camera of the level's
// interaction ray and writes the distance left to `distance`. True once the
// item has arrived; false, without moving it, when there is no camera.
bool FlyToPlayer(platform::Component& item, float& distance);

}  // namespace lf
