#include "platform/render/ShaderSource.h"

namespace lf::platform {

const char* ShaderSource::VersionLine(ShaderDialect dialect) {
  return dialect == ShaderDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

std::string ShaderSource::Build(ShaderDialect dialect, ShaderStage stage, std::string_view body) {
  std::string out = VersionLine(dialect);
  if (dialect == ShaderDialect::Es300) {
    out += "#define LF_GLES 1\n";
    // Vertex shaders default to highp; fragment shaders have no default float.
    out += "precision highp float;\nprecision highp int;\n";
    if (stage == ShaderStage::Fragment) out += "precision mediump sampler2D;\n";
  }
  // Error messages then count lines from the start of the body.
  out += "#line 1\n";
  out += body;
  if (out.back() != '\n') out += '\n';
  return out;
}

}  // namespace lf::platform
