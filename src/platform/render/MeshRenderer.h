#pragma once
// Draws a built-in shape at its object's world placement (scale included)
// in a flat colour. `highlight` (0..1) lights it up in highlightColor: the
// look of an object the player aims at.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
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

  void Reflect(Fields& f) override;

  MeshKind kind() const { return mesh ? mesh->kind : MeshKind::Box; }
  void SetMesh(MeshKind k) { mesh = MeshShape::Of(k); }
};

}  // namespace lf::platform
