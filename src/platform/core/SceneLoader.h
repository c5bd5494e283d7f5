#pragma once
// Builds scene objects from the JSON scene files under content/scenes/.
//
// A scene file is {"objects": [OBJECT, ...]}; an OBJECT is
//   {"name": "Door", "active": true, "tag": "Untagged", "layer": "Default" | 0,
//    "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//    "prefab": "Guard",            // optional: start from content/prefabs/Guard.json
//    "components": [{"type": "BoxCollider", "enabled": true, <fields>}, ...],
//    "children": [OBJECT, ...]}
// Position, rotation and scale are local to the parent. References name an
// object by its path from the scene's roots ("Player/Camera") or relative to
// the object carrying the component ("./Camera", "../Door", "."); null is none.
// On a prefab instance, components of a type the prefab has merge into it,
// and children with a name the prefab has merge into that child.
//
// Limits, each refused with a message naming the file and JSON path: files
// of at most 16 MiB, JSON nested at most 128 levels, objects nested at most
// 50 levels (prefab contents included), prefabs inside prefabs at most 16
// deep, no key twice in one object, numbers within the float range (ints
// within 32 bits), and prefab and asset names inside their folders.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lf::platform {

class Component;
class GameObject;
class Runtime;

class SceneLoader {
 public:
  explicit SceneLoader(Runtime& runtime) : runtime_(runtime) {}

  // Builds the objects of scenes/<name>.json into `out`, detached from the
  // runtime and with no lifecycle hook run. False with `error` naming the
  // file and JSON path of the first problem; `out` is then empty.
  bool LoadScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& out, std::string& error);
  // The same from text; `label` names the source in messages.
  bool LoadText(std::string_view text, std::string_view label, std::vector<std::unique_ptr<GameObject>>& out,
                std::string& error);
  // Sets fields of a live component from the text of a JSON object of
  // fields, as a scene gives them ({"speed": 2.5}), with a scene's checks;
  // references name objects of the running scene. The whole edit is tried
  // on a fresh component of the type first: false with `error` naming
  // `label` and the JSON path, and the component unchanged, on a fault.
  static bool ApplyFields(Component& component, std::string_view fieldsText, std::string_view label,
                          std::string& error);

 private:
  Runtime& runtime_;
};

}  // namespace lf::platform
