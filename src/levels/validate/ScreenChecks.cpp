// Loading screens and the menu: the screens the game leaves a scene through.
#include <filesystem>

#include "levels/DB.h"
#include "levels/GameManager.h"
#include "levels/validate/FieldRead.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/ValidatedScene.h"
#include "ui/Loading.h"
#include "ui/MenuManager.h"
#include "ui/UIManager.h"

namespace lf {

using namespace platform;

namespace {

// A screen the game activates to leave the scene: it must load a scene
// when its bar is done, and where nobody hands it one, name an existing one.
void CheckExit(ValidatedScene& s, const Component& owner, const char* field, GameObject* canvas, bool sceneFromCode) {
  const std::string who = std::string(owner.typeName()) + " \"" + owner.gameObject().path() + "\"";
  if (!canvas) {
    s.Report(s.Where(owner, field), who + " leaves the scene through its loading screen, but " + field + " is not set");
    return;
  }
  auto* loading = canvas->GetComponent<Loading>();
  if (!loading) {
    s.Report(s.Where(owner, field), who + " leaves the scene through \"" + canvas->path() + "\", which has no Loading");
    return;
  }
  if (!loading->loadScene)
    s.Report(s.Where(*loading, "loadScene"), "the scene is left through loading screen \"" + canvas->path() +
                                                 "\", but loadScene is false: it would hide itself and load nothing");
  if (!sceneFromCode && loading->SceneToLoad.empty())
    s.Report(s.Where(*loading, "SceneToLoad"), "loading screen \"" + canvas->path() + "\" names no scene to load");
}

}  // namespace

void CheckLoadingScreens(ValidatedScene& s) {
  for (Loading* loading : s.All<Loading>()) {
    const std::string name = "loading screen \"" + loading->gameObject().path() + "\"";
    if (loading->instructions.size() < 3)
      s.Report(s.Where(*loading, "instructions"), name + " has " + std::to_string(loading->instructions.size()) +
                                                      " tips; it shows three in a row, so it needs three or more");
    if (loading->loadScene && !loading->SceneToLoad.empty()) {
      const auto file = std::filesystem::path(Runtime::ContentRoot()) / "scenes" / (loading->SceneToLoad + ".json");
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec))
        s.Report(s.Where(*loading, "SceneToLoad"), name + " loads \"" + loading->SceneToLoad + "\", and there is no such scene");
    }
  }
  // The level leaves through the HUD's loading screen, with the scene the
  // level manager hands it; the menu through its own, with the level in it.
  for (UIManager* ui : s.All<UIManager>()) CheckExit(s, *ui, "LoadingCanvas", ui->LoadingCanvas.get(), true);
  for (MenuManager* menu : s.All<MenuManager>()) CheckExit(s, *menu, "loadingCanvas", ReadReference(*menu, "loadingCanvas").value_or(nullptr), false);
  // The first scene leaves through the loading screen that is up when it starts.
  if (s.name() == "Splash") {
    bool leaves = false;
    for (Loading* loading : s.All<Loading>()) leaves = leaves || (loading->gameObject().activeInHierarchy() && loading->loadScene);
    if (!leaves && !s.runtime().roots().empty())
      s.Report(s.Where(*s.runtime().roots().front()), "the first scene has no active loading screen that loads the next scene");
  }
}

// The menu writes the number of its mode buttons as the bound the level
// upgrade unlocks modes up to; it must be the number of modes the level
// builds, or progress stops short of the last mode or runs past it.
void CheckMenuModes(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  Runtime menu;
  std::string error;
  if (!menu.LoadSceneNow("Menu", &error)) {
    s.Report(s.Where(*gm, "modes"), "the menu does not load: " + error);
    return;
  }
  if (menu.FindAll<MenuManager>().size() != 1) {
    s.Report(s.Where(*gm, "modes"), "the menu scene needs exactly one MenuManager");
    return;
  }
  menu.Frame(1 / 60.0f);  // the menu opens
  if (DB::TotalModes() != int(gm->modes.size()))
    s.Report(s.Where(*gm, "modes"), "the menu offers " + std::to_string(DB::TotalModes()) + " modes, the level builds " +
                                        std::to_string(gm->modes.size()));
}

}  // namespace lf
