#pragma once
// Checks scenes against every rule of LevelChecks() and reports each break
// with its file and JSON path. Each check runs on its own fresh load of the
// scene, so no check sees what another moved, opened or switched off.
#include <cstdio>
#include <string>
#include <vector>

#include "levels/validate/Finding.h"
#include "levels/validate/ValidatedScene.h"

namespace lf {

// The findings of the named checks (all when `checks` is empty) over one
// scene. A scene that does not load is one finding, from the loader.
std::vector<Finding> ValidateScene(const SceneSource& source, const std::vector<std::string>& checks = {});

// Every scene under the content folder's scenes/, by name, in name order.
std::vector<std::string> ContentSceneNames();

// --validate: the scene named, the file given, or every scene of the
// content. Prints each finding on a line and a summary; returns the exit
// code (0 clean, 1 with findings, 2 when the input cannot be read).
int RunValidation(const std::string& scene, const std::string& sceneFile, std::FILE* out, std::FILE* err);

}  // namespace lf
