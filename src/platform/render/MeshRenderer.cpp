/*
 * Registers the component, reflects its drawing fields and resolves where the mesh is drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Reflect(Fields& f) {
  LF_FIELD(f, mesh);
  LF_FIELD(f, color);
  LF_FIELD(f, emissive);
  LF_FIELD(f, highlight);
  LF_FIELD(f, highlightColor);
  LF_FIELD(f, material);
  LF_FIELD(f, lightmap);
}

Mat4 MeshRenderer::worldMatrix() const {
  Mat4 m;
  // The object's own transform serves when no source is set or the source has no matrix for this
  // index.
  if (placedBy_ && placedBy_->WorldMatrixOf(placedAt_, m)) return m;
  return transform().localToWorld();
}

void MeshRenderer::PlaceBy(std::shared_ptr<const PoseSource> source, int index) {
  placedBy_ = std::move(source);
  placedAt_ = index;
}

}  // namespace lf::platform
