#pragma once
// Bodies of the renderer's shaders, in the subset of GLSL shared by 330 core
// and ES 3.00 (see ShaderSource).

namespace lf::platform::BuiltinShaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kParticleVertex;

}  // namespace lf::platform::BuiltinShaders
