// Every scene the game ships keeps every rule of the level validator.
#include <gtest/gtest.h>

#include "levels/validate/LevelChecks.h"
#include "levels/validate/LevelValidator.h"

namespace lf {
namespace {

// Runs the level checks over the shipped scenes, one test instance per check, named after it. A
// scene's findings are joined into one message, so a failure lists every place where that scene
// breaks the rule.
class ShippedContent : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedContent, EverySceneKeepsTheRule) {
  const std::vector<std::string> scenes = ContentSceneNames();
  ASSERT_GE(scenes.size(), 3u) << "the splash, the menu and the level";
  for (const std::string& scene : scenes) {
    std::string lines;
    for (const Finding& f : ValidateScene({scene, "", ""}, {GetParam()})) lines += "\n  " + f.Line();
    EXPECT_TRUE(lines.empty()) << scene << " breaks " << GetParam() << ":" << lines;
  }
}

std::vector<const char*> CheckNames() {
  std::vector<const char*> names;
  for (const LevelCheck& c : LevelChecks()) names.push_back(c.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Checks, ShippedContent, ::testing::ValuesIn(CheckNames()), [](const auto& info) {
  std::string name = info.param;
  // gtest takes only letters, digits and underscores in an instance name, so a check called a-b
  // runs as a_b.
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

}  // namespace
}  // namespace lf
