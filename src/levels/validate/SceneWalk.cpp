/*
 * Walks the object tree up and down for the checks, and builds the field path of a progression.
 */
#include "levels/validate/SceneWalk.h"

#include "platform/core/GameObject.h"

namespace lf {

using platform::GameObject;

void Descendants(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children()) Descendants(*child, out);
}

// Case counts, and the word may stand anywhere: "BackDoor_2" matches, "door" does not.
bool NamedLikeADoor(const GameObject& o) { return o.name().find("Door") != std::string::npos; }

bool InsideADoor(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (NamedLikeADoor(*p)) return true;
  return false;
}

std::string ProgressionPath(size_t mode, size_t progression) {
  return "modes/" + std::to_string(mode) + "/progressions/" + std::to_string(progression);
}

}  // namespace lf
