// The stored guard model is the one its generator writes, and it loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "GeneratorRun.h"
#include "platform/model/Model.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// Runs the generator afresh and compares the whole contents of its two files with the stored ones,
// so changing either side alone fails. Without Python there is nothing to compare with, and the
// test skips.
TEST(ModelContent, TheGuardModelIsWhatModelgenWrites) {
  if (!test::HavePython()) GTEST_SKIP() << "python3 is not installed";
  const fs::path content(LF_CONTENT_DIR);
  test::GeneratorRun run("modelgen");
  ASSERT_EQ(run.status, 0) << run.command;
  for (const char* file : {"guard.gltf", "guard.bin"}) {
    SCOPED_TRACE(file);
    const std::string stored = ReadAll(content / "models" / file);
    // Two empty reads would compare equal, so the stored file must hold something first.
    ASSERT_FALSE(stored.empty());
    // A plain == inside EXPECT_TRUE keeps a mismatch from printing both files in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(stored == ReadAll(run.out / file)) << "re-run tools/modelgen/modelgen.py and commit its output";
  }
}

TEST(ModelContent, TheGuardModelLoadsWithItsClips) {
  std::string error;
  auto m = platform::Model::LoadFile(std::string(LF_CONTENT_DIR) + "/models/guard.gltf", error);
  ASSERT_TRUE(m) << error;
  EXPECT_GE(m->nodes.size(), 20u);
  size_t parts = 0;
  for (const auto& n : m->nodes) parts += n.parts.size();
  EXPECT_GE(parts, 25u);
  std::vector<std::string> names;
  for (const auto& c : m->clips) names.push_back(c.name);
  // Comparing vectors checks the order of the clips as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Walk", "Run", "Attack"}));
  // The loops close: each looping clip ends in the pose it starts with.
  for (const auto& c : m->clips) {
    if (c.name == "Attack") continue;
    for (const auto& t : c.tracks) {
      SCOPED_TRACE(c.name + " " + t.path);
      EXPECT_NEAR(glm::distance(t.Sample(0), t.Sample(c.Duration())), 0, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace lf
