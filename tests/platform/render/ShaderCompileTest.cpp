// The built-in shaders build for real in both dialects where the driver
// offers them.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "RenderTestSupport.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/GlProgram.h"

namespace lf::platform {
namespace {

using ShaderCompile = RenderTest;

struct Body {
  const char* name;
  ShaderStage stage;
  const char* source;
};

std::vector<Body> Bodies() {
  using namespace BuiltinShaders;
  return {{"mesh vertex", ShaderStage::Vertex, kMeshVertex}, {"mesh fragment", ShaderStage::Fragment, kMeshFragment},
          {"line vertex", ShaderStage::Vertex, kLineVertex}, {"line fragment", ShaderStage::Fragment, kLineFragment},
          {"ui vertex", ShaderStage::Vertex, kUiVertex},     {"ui fragment", ShaderStage::Fragment, kUiFragment},
          {"particle vertex", ShaderStage::Vertex, kParticleVertex}};
}

TEST_F(ShaderCompile, BuiltinShadersCompileAsGlsl330) {
  if (r().dialect() != ShaderDialect::Glsl330) GTEST_SKIP() << "an ES context";
  for (const Body& b : Bodies()) {
    std::string log;
    EXPECT_TRUE(GlProgram::CompileCheck(ShaderDialect::Glsl330, b.stage, b.source, &log)) << b.name << ":\n" << log;
  }
}

TEST_F(ShaderCompile, BuiltinShadersCompileAsGlslEs300) {
  if (epoxy_is_desktop_gl() && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
    GTEST_SKIP() << "the driver compiles no GLSL ES 3.00";
  for (const Body& b : Bodies()) {
    std::string log;
    EXPECT_TRUE(GlProgram::CompileCheck(ShaderDialect::Es300, b.stage, b.source, &log)) << b.name << ":\n" << log;
  }
  using namespace BuiltinShaders;
  std::string error;
  EXPECT_NE(GlProgram::Create(ShaderDialect::Es300, kMeshVertex, kMeshFragment, "mesh", &error), nullptr) << error;
}

TEST_F(ShaderCompile, FailuresCarryTheStageAndTheDriversLog) {
  std::string error;
  auto broken = GlProgram::Create(r().dialect(), BuiltinShaders::kUiVertex,
                                  "layout(location = 0) out vec4 o;\nvoid main() { o = undefinedThing; }", "broken",
                                  &error);
  EXPECT_EQ(broken, nullptr);
  EXPECT_NE(error.find("fragment shader of 'broken'"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf::platform
