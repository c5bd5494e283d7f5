#pragma once
// Bodies of the renderer's shaders, in the subset of GLSL shared by 330 core
// and ES 3.00 (see ShaderSource).

namespace lf::platform::BuiltinShaders {

// The mesh stages are built as MeshShading's defines, then kMeshLight,
// then the stage's body.
extern const char* const kMeshLight;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kParticleVertex;

}  // namespace lf::platform::BuiltinShaders
