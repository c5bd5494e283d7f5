#pragma once
// Small ways through a scene that several checks share.
#include <string>
#include <vector>

namespace lf::platform {
class GameObject;
}

namespace lf {

// `root` and everything below it, depth first.
void Descendants(platform::GameObject& root, std::vector<platform::GameObject*>& out);
// Whatever looks like a door: its name says so.
bool NamedLikeADoor(const platform::GameObject& o);
// `o` is a door or a part of one.
bool InsideADoor(const platform::GameObject& o);
// The level manager's field path of a progression: "modes/0/progressions/2".
std::string ProgressionPath(size_t mode, size_t progression);

}  // namespace lf
