/*
 * Checks how a dialect-free shader body is turned into full source for desktop GLSL 3.30 and GLSL
 * ES 3.00: a version line first, a float precision for ES fragment stages, then the body
 * unchanged. The last test looks at the built-in bodies themselves, which must leave those headers
 * to the builder. It is all string work and needs no GL context.
 */
#include "platform/render/ShaderSource.h"

#include <gtest/gtest.h>

#include "platform/render/BuiltinShaders.h"

namespace lf::platform {
namespace {

// Without a newline, find gives npos and the whole string is returned.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST(ShaderSource, PrefixesTheVersionOfEachDialect) {
  EXPECT_EQ(FirstLine(ShaderSource::Build(ShaderDialect::Glsl330, ShaderStage::Vertex, "void main(){}")),
            "#version 330 core");
  EXPECT_EQ(FirstLine(ShaderSource::Build(ShaderDialect::Es300, ShaderStage::Fragment, "void main(){}")),
            "#version 300 es");
}

TEST(ShaderSource, EsFragmentShadersGetAFloatPrecision) {
  const std::string es = ShaderSource::Build(ShaderDialect::Es300, ShaderStage::Fragment, "void main(){}");
  const size_t precision = es.find("precision highp float;");
  ASSERT_NE(precision, std::string::npos);
  // A default precision applies only to what follows it, so it has to precede the body.
  EXPECT_LT(precision, es.find("void main"));
  EXPECT_EQ(ShaderSource::Build(ShaderDialect::Glsl330, ShaderStage::Fragment, "void main(){}").find("precision"),
            std::string::npos);
}

TEST(ShaderSource, KeepsTheBodyWhole) {
  const std::string body = "uniform float x;\nvoid main(){}";
  for (auto dialect : {ShaderDialect::Glsl330, ShaderDialect::Es300}) {
    const std::string s = ShaderSource::Build(dialect, ShaderStage::Vertex, body);
    EXPECT_NE(s.find(body), std::string::npos);
    // The body ends in a brace, so this newline is added by the builder.
    EXPECT_EQ(s.back(), '\n');
  }
}

// A second #version or a precision block in a body would break one dialect.
TEST(ShaderSource, BuiltinBodiesAreDialectNeutral) {
  using namespace BuiltinShaders;
  // GLSL ES 3.00 has neither gl_FragColor nor texture2D, so a body using them could not serve both
  // dialects.
  for (const char* body : {kMeshVertex, kMeshFragment, kLineVertex, kLineFragment, kUiVertex, kUiFragment}) {
    const std::string s = body;
    EXPECT_EQ(s.find("#version"), std::string::npos) << s;
    EXPECT_EQ(s.find("precision"), std::string::npos) << s;
    EXPECT_EQ(s.find("gl_FragColor"), std::string::npos) << s;
    EXPECT_EQ(s.find("texture2D"), std::string::npos) << s;
    EXPECT_NE(s.find("void main()"), std::string::npos) << s;
  }
}

}  // namespace
}  // namespace lf::platform
