// The stored furniture and loot models are the ones their generator writes,
// and each loads with its triangles facing out (back faces are culled, so
// a triangle wound the wrong way would leave a hole).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GeneratorRun.h"
#include "platform/model/Model.h"
#include "platform/render/MeshData.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// Bare names let listings of two different folders be compared, and the set sorts them, since
// directory_iterator promises no order.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

const fs::path kProps = fs::path(LF_CONTENT_DIR) / "models" / "props";

TEST(PropContent, TheStoredPropsAreWhatPropgenWrites) {
  if (!test::HavePython()) GTEST_SKIP() << "python3 is not installed";
  test::GeneratorRun run("propgen");
  ASSERT_EQ(run.status, 0) << run.command;
  const std::set<std::string> written = FilesIn(run.out), stored = FilesIn(kProps);
  // Equality works both ways: a file the generator no longer writes fails just as a missing one
  // does.
  EXPECT_EQ(written, stored) << "re-run tools/propgen/propgen.py and commit its output (and nothing else there)";
  EXPECT_GT(written.size(), 40u);
  for (const std::string& file : written) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(ReadAll(kProps / file) == ReadAll(run.out / file)) << "re-run tools/propgen/propgen.py";
  }
}

TEST(PropContent, EveryPropLoadsWithItsTrianglesFacingOut) {
  int props = 0;
  for (const auto& e : fs::directory_iterator(kProps)) {
    if (e.path().extension() != ".gltf") continue;
    SCOPED_TRACE(e.path().filename().string());
    ++props;
    std::string error;
    auto model = platform::Model::LoadFile(e.path().string(), error);
    ASSERT_TRUE(model) << error;
    size_t parts = 0, inward = 0, triangles = 0;
    for (const auto& node : model->nodes)
      for (const auto& part : node.parts) {
        ++parts;
        const platform::MeshData& m = *part.mesh;
        // Adding to t avoids the unsigned wrap that size() - 2 would have on an empty list, and
        // skips an incomplete last triple: with 7 indices, t takes 0 and 3.
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
          const auto& a = m.vertices[m.indices[t]];
          const auto& b = m.vertices[m.indices[t + 1]];
          const auto& c = m.vertices[m.indices[t + 2]];
          // The cross product points to the side from which a, b, c run counterclockwise: (0,0,0),
          // (1,0,0), (0,1,0) give (0,0,1).
          const platform::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
          // This is the squared length, so it drops faces whose cross product is shorter than
          // 1e-7, too small for a dependable direction.
          if (glm::dot(face, face) < 1e-14f) continue;  // a sliver at a pole
          ++triangles;
          // Only the sign matters, so the summed corner normals need no scaling; a negative dot
          // means the winding disagrees with them.
          inward += glm::dot(face, a.normal + b.normal + c.normal) < 0;
        }
      }
    EXPECT_GT(parts, 0u);
    EXPECT_GT(triangles, 10u);
    EXPECT_EQ(inward, 0u) << "of " << triangles << " triangles";
  }
  // An empty folder would otherwise pass with no model checked.
  EXPECT_GT(props, 20);
}

}  // namespace
}  // namespace lf
