#pragma once
// A temporary folder for a test that steps the real game itself: an edited
// copy of one of the test scenes, an input script, a store, and the game
// started headless on them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/runtime/Game.h"
#include "platform/store/KeyValueStore.h"

namespace lf::test {

struct SceneFolder {
  std::filesystem::path dir;

  explicit SceneFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("lf-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~SceneFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  // Writes the test scene `source` (in tests/scenarios) as `name`, changed by `edit`.
  void EditedScene(const std::string& source, const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(std::string(LF_TEST_DIR "/scenarios/") + source);
    nlohmann::json scene = nlohmann::json::parse(in);
    edit(scene);
    Write(name, scene.dump());
  }
  // Makes the child `child` of the scene's top object `parent` golden loot
  // worth exactly `value`.
  static void MakeGolden(nlohmann::json& scene, const std::string& parent, const std::string& child, int value) {
    for (auto& o : scene["objects"]) {
      if (o["name"] != parent) continue;
      for (auto& c : o["children"])
        if (c["name"] == child) {
          c["prefab"] = "CashGolden";
          c["components"] =
              nlohmann::json::array({{{"type", "CashItem"}, {"minValue", value}, {"maxValue", value + 1}}});
        }
    }
  }
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }

  // The store the game will open, for setting it up beforehand.
  std::unique_ptr<platform::KeyValueStore> Store() const {
    return platform::KeyValueStore::Open((dir / "progress.db").string());
  }

  // The game on the scene `scene` of this folder with its "script.json",
  // started; null (and a failed test) when it does not start.
  std::unique_ptr<app::Game> Start(const std::string& scene) const {
    app::LaunchOptions options;
    options.headless = true;
    options.seed = 1;
    options.seedGiven = true;
    options.dataDir = dir.string();
    options.sceneFile = (dir / scene).string();
    options.script = (dir / "script.json").string();
    auto game = std::make_unique<app::Game>(options);
    std::string error;
    if (!game->Start(error)) {
      ADD_FAILURE() << "the game did not start: " << error;
      return nullptr;
    }
    return game;
  }
};

}  // namespace lf::test
