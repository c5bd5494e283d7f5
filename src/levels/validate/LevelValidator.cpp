/*
 * Runs the table of level checks over one or more scenes and turns the result into printed lines
 * and an exit code. The command entry first settles which scenes to read, then passes each to the
 * per-scene function, which loads and checks it once per selected rule and gathers the findings in
 * table order.
 */
#include "levels/validate/LevelValidator.h"

#include <algorithm>
#include <filesystem>

#include "levels/validate/LevelChecks.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace lf {

using namespace platform;

std::vector<Finding> ValidateScene(const SceneSource& source, const std::vector<std::string>& checks) {
  std::vector<Finding> out;
  for (const LevelCheck& check : LevelChecks()) {
    // A name that matches no row selects nothing and raises no finding.
    if (!checks.empty() && std::find(checks.begin(), checks.end(), check.name) == checks.end()) continue;
    ValidatedScene scene;
    std::string error;
    if (!scene.Load(source, error)) {
      // The loader's message names the file and JSON path already.
      out.push_back({"load", "", error});
      // Stops here because the remaining checks would load the same source, repeating this message
      // for each.
      return out;
    }
    // Set before the run, since the check reports into the scene as it goes.
    scene.SetCheck(check.name);
    check.run(scene);
    // Copied out now, as the scene is destroyed at the end of this pass.
    out.insert(out.end(), scene.findings().begin(), scene.findings().end());
  }
  return out;
}

std::vector<std::string> ContentSceneNames() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(fs::path(Runtime::ContentRoot()) / "scenes", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the output the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

int RunValidation(const std::string& scene, const std::string& sceneFile, std::FILE* out, std::FILE* err) {
  // The checks move things about in their own copies; the log lines that
  // provokes are not findings.
  Log::SetEcho(LogLevel::Error);
  std::vector<SceneSource> sources;
  // A file takes precedence: when both are given, the scene name is ignored.
  if (!sceneFile.empty()) {
    SceneSource s;
    std::string why;
    if (!ReadTextFile(sceneFile, s.text, why)) {
      std::fprintf(err, "lightfingers --validate: %s: cannot read the scene file: %s\n", sceneFile.c_str(), why.c_str());
      return 2;
    }
    if (s.text.empty()) {
      std::fprintf(err, "lightfingers --validate: %s: the scene file is empty\n", sceneFile.c_str());
      return 2;
    }
    s.name = std::filesystem::path(sceneFile).stem().string();
    s.file = sceneFile;
    sources.push_back(std::move(s));
  } else {
    std::vector<std::string> names = scene.empty() ? ContentSceneNames() : std::vector<std::string>{scene};
    if (names.empty()) {
      std::fprintf(err, "lightfingers --validate: no scenes under %s/scenes\n", Runtime::ContentRoot().c_str());
      return 2;
    }
    for (const std::string& n : names) sources.push_back({n, "", ""});
  }
  size_t problems = 0;
  // A scene that fails to load counts as a problem here, so it leads to 1, not 2.
  for (const SceneSource& source : sources)
    for (const Finding& f : ValidateScene(source)) {
      std::fprintf(out, "%s\n", f.where.empty() ? f.what.c_str() : f.Line().c_str());
      ++problems;
    }
  const size_t checks = LevelChecks().size();
  // The scene count covers all scenes checked: two findings in one of three scenes print "2
  // problems in 3 scenes".
  if (problems) {
    std::fprintf(out, "lightfingers --validate: %zu problem%s in %zu scene%s\n", problems, problems == 1 ? "" : "s",
                 sources.size(), sources.size() == 1 ? "" : "s");
    return 1;
  }
  std::fprintf(out, "lightfingers --validate: %zu scene%s clean (%zu checks)\n", sources.size(), sources.size() == 1 ? "" : "s", checks);
  return 0;
}

}  // namespace lf
