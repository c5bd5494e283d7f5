/*
 * Compiles a vertex and a fragment body, links them and looks up uniforms by name. Create passes
 * each body through Compile, which has ShaderSource add what the dialect needs, and returns an
 * object only once linking succeeded. Each failure path frees the GL objects made so far and
 * reports the driver's log.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include "platform/core/Format.h"

namespace lf::platform {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null and is 0 when there is no log, so one byte is the
  // least to allocate. Returning c_str() cuts the string at that null.
  std::string log(size_t(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return log.c_str();
}

// 0 with `log` filled when the stage does not compile.
GLuint Compile(ShaderDialect dialect, ShaderStage stage, std::string_view body, std::string* log) {
  // The caller owns the returned shader and must delete it; on failure it is deleted here, after
  // its log has been read.
  const std::string source = ShaderSource::Build(dialect, stage, body);
  GLuint shader = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  if (log) *log = ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

const char* StageName(ShaderStage stage) { return stage == ShaderStage::Vertex ? "vertex" : "fragment"; }

}  // namespace

bool GlProgram::CompileCheck(ShaderDialect dialect, ShaderStage stage, std::string_view body, std::string* log) {
  GLuint shader = Compile(dialect, stage, body, log);
  if (shader) glDeleteShader(shader);
  return shader != 0;
}

std::unique_ptr<GlProgram> GlProgram::Create(ShaderDialect dialect, std::string_view vertexBody,
                                             std::string_view fragmentBody, std::string_view name,
                                             std::string* error) {
  std::string log;
  GLuint stages[2] = {};
  const ShaderStage kinds[2] = {ShaderStage::Vertex, ShaderStage::Fragment};
  const std::string_view bodies[2] = {vertexBody, fragmentBody};
  for (int i = 0; i < 2; ++i) {
    stages[i] = Compile(dialect, kinds[i], bodies[i], &log);
    if (!stages[i]) {
      // When the fragment stage fails, the vertex shader is already compiled and would leak; when
      // the vertex stage fails, this is 0.
      if (stages[0]) glDeleteShader(stages[0]);
      if (error) *error = Format("{} shader of '{}' does not compile:\n{}", StageName(kinds[i]), name, log);
      return nullptr;
    }
  }
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->program_ = glCreateProgram();
  for (GLuint s : stages) glAttachShader(p->program_, s);
  glLinkProgram(p->program_);
  // Attached shaders are only marked for deletion here and live until the program goes, so this
  // covers both outcomes of the link.
  for (GLuint s : stages) glDeleteShader(s);
  GLint ok = GL_FALSE;
  glGetProgramiv(p->program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = Format("shader program '{}' does not link:\n{}", name, ProgramLog(p->program_));
    // The destructor of `p` deletes the unlinked program, after its log was read above.
    return nullptr;
  }
  return p;
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int location = glGetUniformLocation(program_, name);
  // Locations are fixed once a program is linked, so they can be kept. A -1 is kept too, which
  // spares absent names a repeated driver query.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace lf::platform
