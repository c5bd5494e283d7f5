#pragma once
// The 2D layer's geometry for one frame: triangles in pixel coordinates,
// grouped into draw calls that share a texture and clip rectangle, in the
// order they were added (later draws cover earlier ones).
#include <vector>

#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color colour;
};

struct UiDrawCall {
  TextureId texture = kNoTexture;
  int first = 0;  // vertex index
  int count = 0;  // vertices, three per triangle
  bool clipped = false;
  Rect clip;
};

class UiBatch {
 public:
  void Clear();
  // Restricts the following draws to `clip` (pixels); null lifts it.
  void SetClip(const Rect* clip);

  void AddQuad(TextureId texture, const Rect& rect, const UvRect& uv, const Color& colour);
  // The part of the quad swept by `fill` (0..1) of a full turn around its
  // centre, starting at `startDegrees` (0 = up, 90 = right) and going
  // clockwise on screen or against it.
  void AddRadial(TextureId texture, const Rect& rect, const UvRect& uv, const Color& colour, float fill,
                 float startDegrees = 0, bool clockwise = true);
  void AddTriangle(TextureId texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDrawCall>& calls() const { return calls_; }
  bool empty() const { return vertices_.empty(); }

 private:
  UiDrawCall& CallFor(TextureId texture);

  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCall> calls_;
  bool clipped_ = false;
  Rect clip_;
};

}  // namespace lf::platform
