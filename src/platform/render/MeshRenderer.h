#pragma once
// Draws a built-in shape at its object's world placement (scale included)
// in a flat colour, or in that colour through a `material` (a texture laid
// in world units, roughness, relief). `highlight` (0..1) lights it up in
// highlightColor: the look of an object the player aims at. A `lightmap`
// (a texture over the mesh's own x and z, -0.5..0.5, as a floor or ceiling
// box spans it) holds light baked when the level was made: rgb the lamps'
// light at half scale, alpha how open the spot is to the room's ambient.
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PoseSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"

namespace lf::platform {

class MeshRenderer : public Component {
  LF_COMPONENT(MeshRenderer)
 public:
  Asset<MeshShape> mesh = MeshShape::Of(MeshKind::Box);
  Color color{1, 1, 1, 1};  // opacity below 1 blends
  Vec3 emissive{0, 0, 0};   // added light, for lamps and screens
  float highlight = 0;
  Vec3 highlightColor{1.0f, 0.78f, 0.25f};
  Asset<Material> material;        // none: the flat colour
  Asset<SurfaceTexture> lightmap;  // none: lit by the lamps as it is drawn

  void Reflect(Fields& f) override;

  MeshKind kind() const { return mesh ? mesh->kind : MeshKind::Box; }
  void SetMesh(MeshKind k) { mesh = MeshShape::Of(k); }

  // Where it is drawn: its transform's placement, or, for a part whose
  // object is placed by a pose source (a character's bone), the pose's.
  Mat4 worldMatrix() const;
  void PlaceBy(std::shared_ptr<const PoseSource> source, int index);

 private:
  std::shared_ptr<const PoseSource> placedBy_;
  int placedAt_ = -1;
};

}  // namespace lf::platform
