#pragma once
// Scenes for the validator's tests: the shipped level, or a little room,
// as JSON to break one thing in before it is checked.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "levels/validate/ValidatedScene.h"

namespace lf::test {

using json = nlohmann::json;

inline json ReadJson(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  return json::parse(in);
}

inline json LevelDoc() {
  static const json level = ReadJson(std::string(LF_CONTENT_DIR) + "/scenes/Level.json");
  return level;
}

// A floor with a walkable surface, a guard on a round of two stops, and
// the player a few steps away.
inline json RoomDoc() {
  return json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.05, 0], "scale": [16, 0.1, 16],
     "components": [{"type": "BoxCollider"}, {"type": "NavMeshSurface", "layers": ["Default", "Environment"]}]},
    {"name": "Watchman", "prefab": "Guard", "position": [-3, 0, -3],
     "components": [{"type": "EnemyAI", "waypoints": ["Stops/A", "Stops/B"]}]},
    {"name": "Stops", "children": [{"name": "A", "position": [-3, 0, -4]}, {"name": "B", "position": [3, 0, -4]}]},
    {"name": "Player", "prefab": "Player", "position": [0, 1.08, 6]}
  ]})");
}

// The object at a path of names; segments below the root that the scene
// does not mention yet are added, as overrides of a prefab's children.
inline json& Object(json& doc, std::string_view path) {
  size_t slash = path.find('/');
  std::string head(path.substr(0, slash));
  json* at = nullptr;
  for (json& o : doc["objects"])
    if (o.value("name", "") == head) at = &o;
  if (!at) throw std::runtime_error("no root object " + head);
  while (slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    std::string name(path.substr(0, slash));
    json* next = nullptr;
    for (json& c : (*at)["children"])
      if (c.value("name", "") == name) next = &c;
    if (!next) {
      (*at)["children"].push_back({{"name", name}});
      next = &(*at)["children"].back();
    }
    at = next;
  }
  return *at;
}

// The object's entry for a component type, added when the scene has none.
inline json& Component(json& object, std::string_view type) {
  for (json& c : object["components"])
    if (c.value("type", "") == type) return c;
  object["components"].push_back({{"type", std::string(type)}});
  return object["components"].back();
}

inline json& Progression(json& doc, int mode, int progression) {
  return Component(Object(doc, "GameManager"), "GameManager")["modes"][mode]["progressions"][progression];
}

inline SceneSource Source(const json& doc) { return {"Edited", doc.dump(1), "Edited.json"}; }

}  // namespace lf::test
