#pragma once
// Which parts of the mesh shader a batch of meshes needs. Each set of parts
// is a program of its own, built from the same source with the parts it
// leaves out compiled away: a software rasteriser runs every branch of a
// shader for every pixel, so a flat-coloured model must not pay for the
// texture reads, relief and highlight of a marble floor.
#include <string>

#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct MeshShading {
  bool detail = false;    // a detail texture over the colour
  bool relief = false;    // its alpha tilts the normal (needs detail)
  bool lightmap = false;  // baked light and openness
  bool gloss = false;     // a highlight of the lights
  bool fog = false;       // the frame's distance fog

  static constexpr int kCount = 32;

  // The parts a surface needs in a frame with or without fog.
  static MeshShading For(const Surface& surface, bool fog);
  // How strong a surface's highlight is (0: none) and how sharp, from its
  // roughness: polished stone, metal and gems glint, rough cloth does not.
  static float Gloss(float roughness);
  static float Shininess(float roughness);

  // 0..kCount-1, one per set of parts, and back.
  int Index() const;
  static MeshShading OfIndex(int index);
  // The #define lines that choose the parts in the shader source.
  std::string Defines() const;
  // The mesh shader's stages with these parts (dialect-neutral bodies).
  std::string VertexBody() const;
  std::string FragmentBody() const;
  // "detail+lightmap+fog"; "plain" for none.
  std::string Name() const;

  bool operator==(const MeshShading&) const = default;
};

}  // namespace lf::platform
