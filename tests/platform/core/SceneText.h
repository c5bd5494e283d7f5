#pragma once
// Loads a scene given as text, for tests of the loader's messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace lf::test {

// The loader's error for `text` as scenes/T.json; empty when it loads.
inline std::string SceneTextError(platform::Runtime& rt, const std::string& text) {
  std::vector<std::unique_ptr<platform::GameObject>> out;
  std::string error;
  if (platform::SceneLoader(rt).LoadText(text, "scenes/T.json", out, error)) return "";
  EXPECT_TRUE(out.empty()) << "a refused scene leaves nothing built";
  return error;
}

}  // namespace lf::test
