#pragma once
// Shader bodies are written once in the common subset of GLSL 330 core and
// GLSL ES 3.00; this prefixes the version line and, for ES, the precision
// qualifiers. Bodies must not carry a #version line of their own.
#include <string>
#include <string_view>

namespace lf::platform {

enum class ShaderDialect { Glsl330, Es300 };
enum class ShaderStage { Vertex, Fragment };

class ShaderSource {
 public:
  static std::string Build(ShaderDialect dialect, ShaderStage stage, std::string_view body);
  static const char* VersionLine(ShaderDialect dialect);
};

}  // namespace lf::platform
