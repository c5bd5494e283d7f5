#pragma once
// A linked GL shader program built from dialect-neutral bodies. Needs a
// current context; keeps GL types out of the header.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/ShaderSource.h"

namespace lf::platform {

class GlProgram {
 public:
  // Null with `error` holding the stage and the driver's log on failure.
  static std::unique_ptr<GlProgram> Create(ShaderDialect dialect, std::string_view vertexBody,
                                           std::string_view fragmentBody, std::string_view name,
                                           std::string* error = nullptr);
  // Compiles one stage alone (checks that a body builds in a dialect).
  static bool CompileCheck(ShaderDialect dialect, ShaderStage stage, std::string_view body,
                           std::string* log = nullptr);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  // -1 when the program has no such active uniform.
  int Uniform(const char* name);
  unsigned id() const { return program_; }

 private:
  GlProgram() = default;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace lf::platform
