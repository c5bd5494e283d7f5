#pragma once
// A scene loaded for checking: its own runtime with physics, navigation and
// a store in memory (the player's progress is never touched), no frame run,
// and the place in the files behind every object and component, so that a
// finding names the file and JSON path a designer has to edit.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/validate/Finding.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneOrigins.h"

namespace lf::platform {
class Component;
class GameObject;
class KeyValueStore;
class Navigation;
class Physics;
}  // namespace lf::platform

namespace lf {

class GameManager;
struct ModeData;

// A scene to check: by name from the content folder, or the text of a file
// elsewhere (`file` is how it is named in findings).
struct SceneSource {
  std::string name;
  std::string text;  // empty: content/scenes/<name>.json
  std::string file;
};

class ValidatedScene {
 public:
  // False with `error` naming the file and JSON path when the scene does not load.
  bool Load(const SceneSource& source, std::string& error);
  ValidatedScene();
  ~ValidatedScene();
  ValidatedScene(const ValidatedScene&) = delete;
  ValidatedScene& operator=(const ValidatedScene&) = delete;

  platform::Runtime& runtime() { return rt_; }
  platform::Physics& physics() { return *physics_; }
  platform::Navigation& navigation() { return *nav_; }
  const std::string& name() const { return source_.name; }
  // The level manager, when the scene is a level.
  GameManager* level() const;

  // Every component that is a T, on active objects or not.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (const auto& root : rt_.roots())
      for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    return out;
  }
  // A guard some progression switches on; outside a level every guard is.
  bool OnDuty(const platform::GameObject& guard) const;

  // The buildings of the scene: the modes' environments in a level, else
  // every root object (a test scene is one building).
  std::vector<platform::GameObject*> Buildings() const;
  // Makes `building` the only one in the world (the others are switched
  // off) and brings the physics world up to date.
  void Only(platform::GameObject& building);
  void Only(ModeData& mode);
  // Bakes the navigation mesh of `building`; false (with a finding) when
  // it has no NavMeshSurface or the bake fails.
  bool Bake(platform::GameObject& building);

  // "file: /json/path/field" of a component's field, or of an object's key.
  std::string Where(const platform::Component& c, std::string_view field = {}) const;
  std::string Where(const platform::GameObject& o, std::string_view key = {}) const;

  // A broken rule, found by the check that runs now.
  void Report(std::string where, std::string what);
  void SetCheck(std::string check) { check_ = std::move(check); }
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  std::string Display(const std::string& label) const;
  const platform::GameObject* WrittenInScene(const platform::GameObject* o) const;

  SceneSource source_;
  std::string label_;  // the scene's own file as the loader names it
  std::unique_ptr<platform::KeyValueStore> store_;
  platform::Runtime rt_;
  platform::Physics* physics_ = nullptr;
  platform::Navigation* nav_ = nullptr;
  platform::SceneOrigins* origins_ = nullptr;
  std::vector<Finding> findings_;
  std::string check_;
};

}  // namespace lf
