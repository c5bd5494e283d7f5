#pragma once
// Draws a frame: lit meshes and debug lines seen by a camera, then a 2D
// layer in pixels (quads, radial fills, text) on top.
//
//   renderer.BeginFrame(camera, light, clearColour);
//   renderer.DrawMesh(renderer.Mesh(MeshKind::Box), model, colour);
//   renderer.Begin2D();
//   renderer.DrawText(font, "Hello", {20, 20}, 32, Colors::White);
//   renderer.EndFrame();     // then ReadPixels() if wanted, then Window::Present()
//
// Needs the current GL context of a Window; all GL stays in the .cpp.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/MeshData.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderSource.h"

namespace lf::platform {

struct FrameStats {
  int meshDraws = 0;
  int culledDraws = 0;  // meshes left out because they lay outside the view
  int meshBatches = 0;  // draw calls for the meshes: one per run of instances of a mesh
  int lineVertices = 0;
  int uiDrawCalls = 0;
  int uiVertices = 0;
  int billboardVertices = 0;
  int lamps = 0;       // lamps given for the frame
  int lampsUsed = 0;   // of which lit it (at most kMaxLamps)
};

class Renderer {
 public:
  // Null with `error` when the context lacks what the renderer needs or a
  // built-in shader fails to build (the driver's log included).
  static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  ShaderDialect dialect() const;

  // ---- where frames go -----------------------------------------------------
  // The window's drawable size in pixels; call when it changes.
  void SetWindowSize(int width, int height);
  // Draws into a framebuffer of its own of this size from the next frame
  // on; false with `error` when it cannot be made. UseWindow() goes back.
  bool UseOffscreen(int width, int height, std::string* error = nullptr);
  void UseWindow();
  bool offscreen() const;
  int targetWidth() const;
  int targetHeight() const;

  // ---- resources -----------------------------------------------------------
  MeshId Mesh(MeshKind kind) const { return MeshId(kind); }
  MeshId CreateMesh(const MeshData& data);
  TextureId Texture(BuiltinTexture kind) const { return TextureId(kind); }
  // `smooth` filters with mipmaps; otherwise texels stay sharp. A surface's
  // detail texture tiles (mipmapped, the nearest level filtered: cheaper
  // on a software rasteriser, and a blurred detail hides the step); a
  // lightmap, always seen magnified, is filtered without mipmaps.
  TextureId CreateTexture(const PixelImage& image, bool smooth = true, TextureUse use = TextureUse::Sprite);
  // kNoTexture with `error` naming the file on failure.
  TextureId LoadTexture(const std::string& path, std::string* error = nullptr);
  // Zero for an unknown id.
  Vec2 TextureSize(TextureId texture) const;

  // ---- a frame -------------------------------------------------------------
  void BeginFrame(const CameraView& camera, const LightSetup& light, const Color& clearColour);
  void DrawMesh(MeshId mesh, const Mat4& model, const Color& colour, const Glow& glow = {},
                const Surface& surface = {});
  // A lamp lighting this frame's meshes at their vertices (not those with a
  // lightmap: it holds their lamps' light). Of more than kMaxLamps, those
  // nearest to the camera light the frame.
  void AddLamp(const LampSetup& lamp);
  static constexpr int kMaxLamps = 24;
  void DrawLine(const Vec3& from, const Vec3& to, const Color& colour);
  // Particle quads (six vertices each), drawn soft-edged over the scene's
  // glass: depth-tested, not written, blended.
  void DrawBillboards(const std::vector<BillboardVertex>& vertices);
  // Ends the 3D part; what follows draws over it in pixel coordinates.
  void Begin2D();
  // kNoTexture draws a flat colour.
  void DrawQuad(const Rect& rect, const Color& colour, TextureId texture = kNoTexture, const UvRect& uv = {});
  // The part of the quad swept by `fill` (0..1) of a turn, from `startDegrees`
  // (0 = up, 90 = right), clockwise on screen or against it: fill gauges.
  void DrawRadial(const Rect& rect, const Color& colour, TextureId texture, float fill, float startDegrees = 0,
                  bool clockwise = true, const UvRect& uv = {});
  // Text with the top of its first line at `topLeft`; '\n' breaks lines.
  // Returns where the pen stopped (x after the last character, y the top of
  // its line), so runs of other sizes or colours can follow on.
  Vec2 DrawText(const Font& font, std::string_view utf8, Vec2 topLeft, float pixelSize, const Color& colour);
  // Limits the following 2D draws to `clip`; null lifts the limit.
  void SetClip(const Rect* clip);
  // Finishes drawing; the frame is complete in the target.
  void EndFrame();

  const FrameStats& lastFrameStats() const;
  // The camera's view and projection of the frame begun last.
  const Mat4& viewProjection() const;

  // ---- reading back --------------------------------------------------------
  // The pixels of the current target (after EndFrame, before Present).
  PixelImage ReadPixels() const;
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

 private:
  struct State;
  Renderer();
  std::unique_ptr<State> s_;
};

}  // namespace lf::platform
