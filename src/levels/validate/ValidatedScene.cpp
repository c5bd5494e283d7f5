/*
 * Loads a scene into its own runtime and turns broken rules into findings that point at a place in
 * a JSON file. The constructor sets up the store, physics, navigation and origins before Load
 * fills the scene; Only and Bake then put one building at a time into the world. Where looks up
 * the origin recorded for an object or component and formats it through Join and Display, and
 * Report files the result under the check named last.
 */
#include "levels/validate/ValidatedScene.h"

#include <filesystem>

#include "levels/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"

namespace lf {

using namespace platform;

ValidatedScene::ValidatedScene() {
  // The checks may open locks and take loot: none of it reaches the player's store.
  store_ = KeyValueStore::Open(":memory:");
  KeyValueStore::SetCurrent(store_.get());
  physics_ = &rt_.Install(std::make_unique<Physics>(rt_));
  nav_ = &rt_.Install(std::make_unique<Navigation>());
  origins_ = &rt_.Install(std::make_unique<SceneOrigins>());
}

ValidatedScene::~ValidatedScene() {
  // Objects may write the store as they go.
  for (const auto& root : rt_.roots()) root->SetActive(false);
  // Cleared before the members go: store_ is declared before rt_, so it is freed after it, and the
  // current pointer must not outlive the store.
  KeyValueStore::SetCurrent(nullptr);
}

bool ValidatedScene::Load(const SceneSource& source, std::string& error) {
  source_ = source;
  // Where and WrittenInScene compare recorded origins with this label, so it must match the
  // loader's naming: "scenes/Menu.json" for a scene loaded by name, "Menu.json" for one given as
  // text.
  label_ = source.text.empty() ? "scenes/" + source.name + ".json" : source.name + ".json";
  const bool loaded = source.text.empty() ? rt_.LoadSceneNow(source.name, &error)
                                          : rt_.LoadSceneText(source.name, source.text, &error);
  // The loader names files as the content folder does; name them as the designer finds them.
  if (!loaded)
    if (size_t colon = error.find(':'); colon != std::string::npos) {
      const std::string file = error.substr(0, colon);
      if (file == label_ || file.starts_with("scenes/") || file.starts_with("prefabs/"))
        error = Display(file) + error.substr(colon);
    }
  return loaded;
}

// Active level managers win over inactive ones. Null means the scene is no level, a case OnDuty,
// Buildings and Only each handle.
GameManager* ValidatedScene::level() const {
  for (GameManager* gm : rt_.FindAll<GameManager>()) return gm;
  // Inactive level managers are not live components of the frame, but
  // they are still the scene's.
  for (const auto& root : rt_.roots())
    if (auto* gm = root->GetComponentInChildren<GameManager>(true)) return gm;
  return nullptr;
}

bool ValidatedScene::OnDuty(const GameObject& guard) const {
  GameManager* gm = level();
  if (!gm) return true;
  for (const ModeData& mode : gm->modes)
    for (const ModeProgression& p : mode.progressions)
      for (const auto& g : p.activeGuards)
        if (g.get() == &guard) return true;
  return false;
}

std::vector<GameObject*> ValidatedScene::Buildings() const {
  std::vector<GameObject*> out;
  if (GameManager* gm = level()) {
    for (ModeData& mode : gm->modes)
      if (mode.environment) out.push_back(mode.environment.get());
    return out;
  }
  for (const auto& root : rt_.roots()) out.push_back(root.get());
  return out;
}

// Nothing is switched back on afterwards: the other environments stay off until a later call picks
// one. Outside a level no other root is switched off.
void ValidatedScene::Only(GameObject& building) {
  if (GameManager* gm = level())
    for (ModeData& mode : gm->modes)
      if (mode.environment && mode.environment.get() != &building) mode.environment->SetActive(false);
  building.SetActive(true);
  physics_->SyncTransforms();
}

void ValidatedScene::Only(ModeData& mode) {
  if (mode.environment) Only(*mode.environment);
}

bool ValidatedScene::Bake(GameObject& building) {
  Only(building);
  auto* surface = building.GetComponent<NavMeshSurface>();
  if (!surface) {
    Report(Where(building, "components"), "building \"" + building.path() + "\" has no NavMeshSurface, so guards cannot walk in it");
    return false;
  }
  if (!surface->Bake()) {
    Report(Where(*surface), "the navigation mesh of \"" + building.path() + "\" does not bake");
    return false;
  }
  return true;
}

std::string ValidatedScene::Display(const std::string& label) const {
  namespace fs = std::filesystem;
  fs::path file;
  if (label == label_ && !source_.file.empty()) file = source_.file;
  else file = fs::path(Runtime::ContentRoot()) / label;
  std::error_code ec;
  fs::path near = fs::proximate(file, ec);
  // Paths are shown relative to the working directory, unless that would climb out of it with
  // "..".
  if (!ec && !near.empty() && near.native().rfind("..", 0) != 0) return near.string();
  return file.string();
}

// The nearest object, `o` or above it, that the scene's own file writes
// (objects of a prefab that the scene does not mention are the prefab's).
const GameObject* ValidatedScene::WrittenInScene(const GameObject* o) const {
  for (; o; o = o->parent())
    if (origins_->Of(o).file == label_) return o;
  return nullptr;
}

namespace {
// An empty path without a key gives "/"; "/roots/0" with "tag" gives "/roots/0/tag".
std::string Join(const std::string& path, std::string_view key) {
  if (key.empty()) return path.empty() ? "/" : path;
  return path + "/" + std::string(key);
}
}  // namespace

std::string ValidatedScene::Where(const Component& c, std::string_view field) const {
  const SceneOrigin own = origins_->Of(&c);
  if (own.known() && own.file == label_) return Display(own.file) + ": " + Join(own.path, field);
  const GameObject* anchor = WrittenInScene(&c.gameObject());
  if (!anchor) return own.known() ? Display(own.file) + ": " + Join(own.path, field) : Display(label_) + ": /";
  const SceneOrigin at = origins_->Of(anchor);
  std::string where = Display(at.file) + ": " + Join(at.path, {});
  if (own.known()) {
    // Cuts off the anchor's path and the slash after it: with anchor "Hall/Safe", "Hall/Safe/Lid"
    // leaves "Lid". A component on the anchor itself is handled apart, because substr would start
    // past the end and throw.
    std::string inside = &c.gameObject() == anchor ? "" : " at \"" + c.gameObject().path().substr(anchor->path().size() + 1) + "\"";
    where += " (" + std::string(c.typeName()) + inside + " from " + Display(own.file) + ": " + Join(own.path, field) + ")";
  }
  return where;
}

std::string ValidatedScene::Where(const GameObject& o, std::string_view key) const {
  const SceneOrigin own = origins_->Of(&o);
  if (own.known() && own.file == label_) return Display(own.file) + ": " + Join(own.path, key);
  const GameObject* anchor = WrittenInScene(&o);
  if (!anchor) return own.known() ? Display(own.file) + ": " + Join(own.path, key) : Display(label_) + ": /";
  const SceneOrigin at = origins_->Of(anchor);
  std::string where = Display(at.file) + ": " + Join(at.path, {});
  // A known origin here lies outside the scene's file, so the anchor is strictly above `o` and the
  // cut has a slash to skip.
  if (own.known())
    where += " (\"" + o.path().substr(anchor->path().size() + 1) + "\" from " + Display(own.file) + ": " + Join(own.path, key) + ")";
  return where;
}

void ValidatedScene::Report(std::string where, std::string what) {
  // The check's name is copied in now, so SetCheck has to run before the check reports.
  findings_.push_back({check_, std::move(where), std::move(what)});
}

}  // namespace lf
