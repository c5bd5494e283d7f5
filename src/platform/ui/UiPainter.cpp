/*
 * Turns UI images and text into renderer quads, radial fills and text runs in screen pixels.
 * DrawImage gets its texture from TextureFor, which uploads a sprite once and remembers it, then
 * either hands bordered sprites to DrawSliced or trims the rectangle and its texture coordinates
 * to the fill. DrawText lets the Text lay itself out, then places each piece by its font's ascent.
 */
#include "platform/ui/UiPainter.h"

#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"

namespace lf::platform {

TextureId UiPainter::TextureFor(const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite || sprite->pixels.empty()) return kNoTexture;
  if (sprite->name == "white") return kNoTexture;
  auto it = textures_.find(sprite.get());
  // The map is keyed by address, which a new sprite can reuse after the old one is gone; the weak
  // pointer shows whether the stored id still belongs to this sprite.
  if (it != textures_.end() && !it->second.sprite.expired()) return it->second.texture;
  const TextureId id = renderer_.CreateTexture(sprite->pixels, true);
  textures_[sprite.get()] = Uploaded{sprite, id};
  return id;
}

void UiPainter::DrawSliced(const Image& image, const Rect& r, float scale, const Color& colour, TextureId tex) {
  const Sprite& s = *image.sprite.get();
  const float k = scale / (image.pixelsPerUnitMultiplier > 0 ? image.pixelsPerUnitMultiplier : 1);
  // Screen sizes of the borders (left, right, top, bottom), shrunk together
  // when the rectangle is smaller than they are.
  float left = s.border.x * k, right = s.border.z * k, top = s.border.w * k, bottom = s.border.y * k;
  // Both borders of an axis share one factor: two of 30 in a width of 40 are scaled by 2/3 to 20
  // each, leaving no middle column.
  const float fitX = left + right > r.width ? r.width / (left + right) : 1;
  const float fitY = top + bottom > r.height ? r.height / (top + bottom) : 1;
  left *= fitX, right *= fitX, top *= fitY, bottom *= fitY;
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
  const float w = float(s.width()), h = float(s.height());
  const float us[4] = {0, s.border.x / w, 1 - s.border.z / w, 1};
  // v runs from the top of the sprite down, so the top border (w) comes first and the bottom one
  // (y) is counted back from 1.
  const float vs[4] = {0, s.border.w / h, 1 - s.border.y / h, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      renderer_.DrawQuad(cell, colour, tex, UvRect{us[i], vs[j], us[i + 1], vs[j + 1]});
    }
}

void UiPainter::DrawImage(const Image& image, const Rect& screen, float scale) {
  const Color colour = image.EffectiveColor();
  if (colour.a <= 0.001f) return;
  const TextureId tex = TextureFor(image.sprite.shared());
  // Sliced images return here, so the fill settings below have no effect on them.
  if (image.imageType == ImageType::Sliced && image.sprite && image.sprite->border != Vec4(0)) {
    DrawSliced(image, screen, scale, colour, tex);
    return;
  }
  Rect r = image.DrawRect(screen);
  const float fill = image.fillAmount;
  UvRect uv;
  switch (image.fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
      // Rectangle and texture are cut by the same share, so the picture is uncovered, not
      // squeezed. With origin 1, a fill of 0.25 on a width of 200 moves x by 150, starts u at 0.75
      // and leaves a width of 50.
      if (image.fillOrigin == 1) {
        r.x += r.width * (1 - fill);
        uv.u0 = 1 - fill;
      } else {
        uv.u1 = fill;
      }
      r.width *= fill;
      break;
    case FillMethod::Vertical:
      if (image.fillOrigin == 1) {
        uv.v1 = fill;  // from the top
      } else {
        r.y += r.height * (1 - fill);
        uv.v0 = 1 - fill;
      }
      r.height *= fill;
      break;
    case FillMethod::Radial360:
      if (fill > 0) renderer_.DrawRadial(r, colour, tex, fill, image.fillStartAngle, image.fillClockwise);
      return;
  }
  if (r.width > 0 && r.height > 0) renderer_.DrawQuad(r, colour, tex, uv);
}

void UiPainter::DrawText(const Text& text, const Rect& screen, float scale) {
  if (text.text.empty()) return;
  const float opacity = CanvasGroup::OpacityAt(text.gameObject()) * text.tint.a;
  if (opacity <= 0.001f) return;
  const Vec2 box{screen.width, screen.height};
  const LaidText laid = text.Arrange(scale, box);
  const Vec2 block = text.BlockOffset(laid, box);
  const TextMeasurer& m = UiFonts::Measurer();
  for (const auto& line : laid.lines) {
    const float lineX = screen.x + text.LineOffset(line, box.x);
    for (const auto& piece : line.pieces) {
      const Font* font = UiFonts::Get(piece.bold);
      if (!font) return;
      const float ascent = m.metrics(piece.size, piece.bold).ascent;
      // Subtracting the ascent for the piece's own size turns the line's baseline into the piece's
      // top, so pieces of different sizes on a line share one baseline.
      const Vec2 at{lineX + piece.x, screen.y + block.y + line.top + line.baseline - ascent};
      const Color c = piece.color * Color(text.tint.r, text.tint.g, text.tint.b, opacity);
      renderer_.DrawText(*font, piece.text, at, piece.size, c);
    }
  }
}

}  // namespace lf::platform
