#pragma once
// Draws Text and Image components with the renderer's 2D layer, making the
// sprites' textures on first use.
#include <map>
#include <memory>

#include "platform/render/RenderTypes.h"

namespace lf::platform {

class Image;
class Renderer;
class Text;
struct Sprite;

class UiPainter {
 public:
  explicit UiPainter(Renderer& renderer) : renderer_(renderer) {}
  Renderer& renderer() const { return renderer_; }

  // `screen` is the element's rectangle in pixels; `scale` pixels per canvas unit.
  void DrawImage(const Image& image, const Rect& screen, float scale);
  void DrawText(const Text& text, const Rect& screen, float scale);

 private:
  void DrawSliced(const Image& image, const Rect& r, float scale, const Color& colour, TextureId tex);
  TextureId TextureFor(const std::shared_ptr<const Sprite>& sprite);

  struct Uploaded {
    std::weak_ptr<const Sprite> sprite;  // the id is stale once this expires
    TextureId texture = kNoTexture;
  };
  Renderer& renderer_;
  std::map<const Sprite*, Uploaded> textures_;
};

}  // namespace lf::platform
