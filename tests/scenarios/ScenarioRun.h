#pragma once
// Runs the real game headless in-process, from a prepared store and an
// optional input script, and hands back the state dump.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/runtime/Game.h"
#include "platform/store/StateWriter.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace lf::test {

struct ScenarioRun {
  std::filesystem::path dataDir;
  nlohmann::json state;
  std::vector<std::string> scriptFailures;

  // `prepare` writes into the store before the game opens it.
  static ScenarioRun Play(const std::string& name, long frames, const std::string& scriptJson = "",
                          const std::function<void(platform::KeyValueStore&)>& prepare = {},
                          app::LaunchOptions options = {}) {
    ScenarioRun run;
    run.dataDir = std::filesystem::temp_directory_path() / ("lf-scenario-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(run.dataDir);
    std::filesystem::create_directories(run.dataDir);
    if (prepare) {
      auto store = platform::KeyValueStore::Open((run.dataDir / "progress.db").string());
      prepare(*store);
    }
    options.headless = true;
    options.frames = frames;
    options.dataDir = run.dataDir.string();
    if (!options.seedGiven) options.seed = 1;
    if (!scriptJson.empty()) {
      auto path = run.dataDir / "script.json";
      FILE* f = std::fopen(path.c_str(), "w");
      std::fputs(scriptJson.c_str(), f);
      std::fclose(f);
      options.script = path.string();
    }
    app::Game game(options);
    std::string error;
    if (!game.Start(error)) {
      ADD_FAILURE() << "game did not start: " << error;
      return run;
    }
    for (long i = 0; i < frames; ++i) game.Step();
    run.state = nlohmann::json::parse(platform::StateJson(game.runtime(), game.store()));
    run.scriptFailures = game.scriptFailures();
    return run;
  }

  // A store whose player is past the tutorial, holding `cash` when given.
  static std::function<void(platform::KeyValueStore&)> PastTutorial(std::optional<int> cash = std::nullopt) {
    return [cash](platform::KeyValueStore& s) {
      s.SetInt("GTutorialStep", 1);
      if (cash) s.SetInt("Cash", *cash);
    };
  }
  // Plays the test scene `sceneFile` (in tests/scenarios) from a store past
  // the tutorial.
  static ScenarioRun PlayTestScene(const std::string& sceneFile, const std::string& name, long frames,
                                   const std::string& scriptJson, std::optional<int> cash = std::nullopt) {
    app::LaunchOptions options;
    options.sceneFile = std::string(LF_TEST_DIR "/scenarios/") + sceneFile;
    return Play(name, frames, scriptJson, PastTutorial(cash), options);
  }

  ~ScenarioRun() {
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
  ScenarioRun() = default;
  ScenarioRun(ScenarioRun&&) = default;

  // The dumped object at `path`, or null.
  const nlohmann::json* Object(const std::string& path) const {
    for (const auto& o : state["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  // The fields of the first component of `type` on the object at `path`.
  const nlohmann::json* Fields(const std::string& path, const std::string& type) const {
    const nlohmann::json* o = Object(path);
    if (!o) return nullptr;
    for (const auto& c : (*o)["components"])
      if (c["type"] == type) return &c["fields"];
    return nullptr;
  }
  bool Active(const std::string& path) const {
    const nlohmann::json* o = Object(path);
    return o && (*o)["active"].get<bool>();
  }
  // The cash target the level scene gives mode `mode`, progression
  // `progression` (both from 0), or -1 when the scene has no such level.
  static int LevelTarget(size_t mode, size_t progression) {
    std::ifstream in(std::string(LF_CONTENT_DIR) + "/scenes/Level.json");
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    if (level.is_discarded()) return -1;
    for (const auto& o : level["objects"])
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "GameManager" && mode < c["modes"].size() &&
            progression < c["modes"][mode]["progressions"].size())
          return c["modes"][mode]["progressions"][progression]["targetCash"].get<int>();
    return -1;
  }
  int StoreInt(const std::string& key, int fallback = 0) const {
    auto it = state["store"].find(key);
    return it == state["store"].end() ? fallback : it->get<int>();
  }
};

}  // namespace lf::test
