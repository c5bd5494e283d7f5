// The built-in shaders build for real in both dialects where the driver
// offers them.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "RenderTestSupport.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshShading.h"

namespace lf::platform {
namespace {

using ShaderCompile = RenderTest;

// The name only labels failures. The source is a string of its own, so constants and assembled
// mesh bodies fit in one list.
struct Body {
  std::string name;
  ShaderStage stage;
  std::string source;
};

// The mesh stages with every shading part on.
const MeshShading kAllParts = MeshShading::OfIndex(MeshShading::kCount - 1);

// Stages are compiled one by one, so an entry needs no partner from the other stage.
std::vector<Body> Bodies() {
  using namespace BuiltinShaders;
  return {{"mesh vertex", ShaderStage::Vertex, kAllParts.VertexBody()},
          {"mesh fragment", ShaderStage::Fragment, kAllParts.FragmentBody()},
          {"line vertex", ShaderStage::Vertex, kLineVertex}, {"line fragment", ShaderStage::Fragment, kLineFragment},
          {"ui vertex", ShaderStage::Vertex, kUiVertex},     {"ui fragment", ShaderStage::Fragment, kUiFragment},
          {"particle vertex", ShaderStage::Vertex, kParticleVertex}};
}

// Desktop GLSL is tried only where the context itself speaks it.
TEST_F(ShaderCompile, BuiltinShadersCompileAsGlsl330) {
  if (r().dialect() != ShaderDialect::Glsl330) GTEST_SKIP() << "an ES context";
  for (const Body& b : Bodies()) {
    std::string log;
    EXPECT_TRUE(GlProgram::CompileCheck(ShaderDialect::Glsl330, b.stage, b.source, &log)) << b.name << ":\n" << log;
  }
}

TEST_F(ShaderCompile, BuiltinShadersCompileAsGlslEs300) {
  // A desktop context accepts GLSL ES 3.00 only with this extension; an ES context goes straight
  // on to compile.
  if (epoxy_is_desktop_gl() && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
    GTEST_SKIP() << "the driver compiles no GLSL ES 3.00";
  for (const Body& b : Bodies()) {
    std::string log;
    EXPECT_TRUE(GlProgram::CompileCheck(ShaderDialect::Es300, b.stage, b.source, &log)) << b.name << ":\n" << log;
  }
  using namespace BuiltinShaders;
  std::string error;
  // Stages that compile alone may still disagree on what passes between them, so the full mesh
  // pair is linked as ES too.
  EXPECT_NE(GlProgram::Create(ShaderDialect::Es300, kAllParts.VertexBody(), kAllParts.FragmentBody(), "mesh", &error),
            nullptr)
      << error;
}

// Every set of shading parts links: a part's inputs and outputs must match
// between the stages whatever else is left out.
TEST_F(ShaderCompile, EveryMeshShadingLinks) {
  // Walks every index up to the all-parts set at kCount - 1, in the context's own dialect, so this
  // runs on desktop and ES alike.
  for (int i = 0; i < MeshShading::kCount; ++i) {
    const MeshShading shading = MeshShading::OfIndex(i);
    std::string error;
    EXPECT_NE(GlProgram::Create(r().dialect(), shading.VertexBody(), shading.FragmentBody(), shading.Name(), &error),
              nullptr)
        << shading.Name() << ":\n"
        << error;
  }
}

TEST_F(ShaderCompile, FailuresCarryTheStageAndTheDriversLog) {
  std::string error;
  // The vertex stage is a built-in one, so the failure has to come from the fragment body, which
  // reads an undeclared name.
  auto broken = GlProgram::Create(r().dialect(), BuiltinShaders::kUiVertex,
                                  "layout(location = 0) out vec4 o;\nvoid main() { o = undefinedThing; }", "broken",
                                  &error);
  EXPECT_EQ(broken, nullptr);
  // The message must name the stage and the program, and the driver's log is expected to quote the
  // undeclared identifier.
  EXPECT_NE(error.find("fragment shader of 'broken'"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf::platform
