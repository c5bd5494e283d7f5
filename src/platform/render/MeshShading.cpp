/*
 * Turns a surface's material values into a set of shader parts, and that set into shader text. For
 * reads the surface, Index and OfIndex pack the set into five bits and back, and the body methods
 * put the #define lines ahead of the shared source so that its preprocessor sees them.
 */
#include "platform/render/MeshShading.h"

#include <algorithm>
#include <utility>

#include "platform/render/BuiltinShaders.h"

namespace lf::platform {

namespace {

// Below this much shine a highlight is too faint to see (at most 3 % of the
// light) and is left out with its cost.
constexpr float kLeastShine = 0.25f;

float Shine(float roughness) { return 1 - std::clamp(roughness, 0.0f, 1.0f); }

}  // namespace

// The square makes the highlight fade quickly: roughness 0.5 gives 0.125, while 0.75 leaves a
// shine of exactly 0.25 and so gives 0.
float MeshShading::Gloss(float roughness) {
  const float shine = Shine(roughness);
  return shine > kLeastShine ? 0.5f * shine * shine : 0.0f;
}

// Runs from 8 at full roughness to 96 for a polished surface; roughness 0.5 gives 30.
float MeshShading::Shininess(float roughness) {
  const float shine = Shine(roughness);
  return 8 + 88 * shine * shine;
}

MeshShading MeshShading::For(const Surface& surface, bool fog) {
  MeshShading s;
  s.detail = surface.detail != kNoTexture;
  s.relief = s.detail && surface.relief > 0;
  s.lightmap = surface.lightmap != kNoTexture;
  s.gloss = Gloss(surface.roughness) > 0;
  s.fog = fog;
  return s;
}

// Detail, lightmap and fog together give 1 + 4 + 16 = 21. OfIndex must test the same bits.
int MeshShading::Index() const {
  return int(detail) | int(relief) << 1 | int(lightmap) << 2 | int(gloss) << 3 | int(fog) << 4;
}

MeshShading MeshShading::OfIndex(int index) {
  MeshShading s;
  s.detail = index & 1;
  s.relief = index & 2;
  s.lightmap = index & 4;
  s.gloss = index & 8;
  s.fog = index & 16;
  return s;
}

std::string MeshShading::Defines() const {
  std::string out;
  if (detail) out += "#define LF_DETAIL 1\n";
  // OfIndex(2) yields relief without detail, so the dependency is checked again here.
  if (relief && detail) out += "#define LF_RELIEF 1\n";
  if (lightmap) out += "#define LF_LIGHTMAP 1\n";
  if (gloss) out += "#define LF_GLOSS 1\n";
  if (fog) out += "#define LF_FOG 1\n";
  return out;
}

std::string MeshShading::VertexBody() const { return Defines() + BuiltinShaders::kMeshLight + BuiltinShaders::kMeshVertex; }

std::string MeshShading::FragmentBody() const {
  return Defines() + BuiltinShaders::kMeshLight + BuiltinShaders::kMeshFragment;
}

std::string MeshShading::Name() const {
  std::string out;
  // The first pair is spelt out because it gives the list its element type.
  for (auto [on, name] : {std::pair{detail, "detail"}, {relief, "relief"}, {lightmap, "lightmap"}, {gloss, "gloss"},
                          {fog, "fog"}})
    if (on) out += (out.empty() ? "" : "+") + std::string(name);
  return out.empty() ? "plain" : out;
}

}  // namespace lf::platform
