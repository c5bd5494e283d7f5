#pragma once
// Draws the scene each frame: every active MeshRenderer as seen by the
// active Camera (the highest depth wins), lit by the first active Light
// and the active PointLights (the lamps), textured by their materials,
// the particles of every active ParticleEmitter, and the debug lines of the
// frame.
//
// Its EndFrame hook leaves the renderer in its 2D part, so services
// installed after it (the UI) draw over the view. The loop then calls
// FinishFrame, which ends the frame, writes a wanted screenshot and
// presents the window:
//
//   rt.Install(std::make_unique<RenderSystem>(renderer));
//   rt.Install(std::make_unique<UISystem>(renderer));
//   ...each frame: rt.Frame(dt); renderSystem.FinishFrame(rt, window);
//
// Without a renderer (headless) it draws nothing and takes no screenshot.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RoomVisibility.h"

namespace lf::platform {

class Camera;
class Font;
class Light;
class MeshData;
class MeshRenderer;
class Renderer;
class VisibilityPortal;
class VisibilityRoom;
class Window;
struct SurfaceTexture;

class RenderSystem : public Subsystem {
 public:
  // `renderer` may be null; it is then looked up among the runtime's
  // services each frame.
  explicit RenderSystem(Renderer* renderer = nullptr) : renderer_(renderer) {}
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

  static Camera* ActiveCamera(Runtime& rt);
  static Light* ActiveLight(Runtime& rt);

  // A line in world space, shown for `seconds` of real time (0: this frame).
  void DrawLine(const Vec3& from, const Vec3& to, const Color& colour, float seconds = 0);
  void DrawRay(const Vec3& from, const Vec3& direction, const Color& colour, float seconds = 0) {
    DrawLine(from, from + direction, colour, seconds);
  }

  // A text label over the world point `at`, facing the screen, for this
  // frame (debug views). Drawn with the font given to SetLabelFont; points
  // behind the camera show nothing.
  void DrawLabel(const Vec3& at, std::string text, const Color& colour);
  void SetLabelFont(const Font* font) { labelFont_ = font; }

  // Writes frame number `frame` (counted from 1, as Time::frameCount) as a
  // PNG at `path` when that frame finishes.
  void ScreenshotAtFrame(std::string path, long frame);
  struct Screenshot {
    std::string path;
    long frame = 0;
    bool pending = false;
    bool written = false;
    std::string error;  // why it could not be written
  };
  const Screenshot& screenshot() const { return screenshot_; }

  // Ends the frame's drawing, takes a wanted screenshot, then presents the
  // window (when given) and hands its drawable size to the renderer.
  void FinishFrame(Runtime& rt, Window* window = nullptr);
  // Drawn over the finished frame, before a screenshot and the swap (the
  // inspector); empty for none.
  void SetOverlay(std::function<void()> draw) { overlay_ = std::move(draw); }

  // Mesh renderers drawn in the last frame, and those left out because
  // they stood in rooms the eye could not see into.
  int drawnMeshes() const { return drawnMeshes_; }
  int hiddenByRooms() const { return hiddenByRooms_; }

  // Seconds of the last frame spent building its draw lists (from this
  // system's EndFrame hook to FinishFrame, the UI's drawing included),
  // issuing them to GL (the renderer's EndFrame) and presenting the window.
  struct Timing {
    double sceneLists = 0, glCalls = 0, present = 0;
  };
  const Timing& lastTiming() const { return timing_; }

  void BeginFrame(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;
  void SceneUnloading(Runtime& rt) override;

 private:
  struct TimedLine {
    Vec3 from, to;
    Color colour;
    double until;  // unscaled time
  };
  Renderer* RendererFor(Runtime& rt) const;
  void DrawScene(Runtime& rt, Renderer& r);
  // The renderer's mesh for what `m` draws; a model's shape is uploaded once.
  MeshId MeshOf(Renderer& r, const MeshRenderer& m);
  // The renderer's shading of `m`'s material and lightmap; each texture is uploaded once.
  Surface SurfaceOf(Renderer& r, const MeshRenderer& m);
  TextureId TextureOf(Renderer& r, const std::shared_ptr<const SurfaceTexture>& texture, TextureUse use);
  void DrawDebugLines(Runtime& rt, Renderer& r);
  void DrawLabels(const Camera* camera, Renderer& r);
  void DrawParticles(Runtime& rt, Renderer& r);

  Renderer* renderer_ = nullptr;
  std::vector<TimedLine> lines_;
  struct Label {
    Vec3 at;
    std::string text;
    Color colour;
  };
  std::vector<Label> labels_;
  const Font* labelFont_ = nullptr;
  std::vector<BillboardVertex> billboards_;  // kept between frames for its capacity
  double clock_ = 0;  // real time of the running frame
  Screenshot screenshot_;
  int drawnMeshes_ = 0;
  int hiddenByRooms_ = 0;
  // The active rooms and whether each is seen this frame; buffers kept
  // across frames.
  void SeeRooms(Runtime& rt, const Renderer& r, const Vec3& eye);
  bool Hidden(const Vec3& at) const;
  std::vector<VisibilityRoom*> rooms_;
  std::vector<VisibilityPortal*> portals_;
  std::vector<VisibleBox> roomBoxes_;
  std::vector<RoomPortal> roomPortals_;
  std::vector<bool> roomSeen_;
  std::vector<MeshRenderer*> meshRenderers_;  // this frame's, in a buffer kept across frames
  bool frameOpen_ = false;
  Timing timing_;
  double sceneListsStart_ = 0;
  struct Uploaded {
    std::weak_ptr<const MeshData> data;  // a new shape at a reused address is uploaded anew
    MeshId id = kNoMesh;
  };
  std::unordered_map<const MeshData*, Uploaded> uploaded_;
  const Renderer* uploadedTo_ = nullptr;
  std::function<void()> overlay_;
  struct UploadedTexture {
    std::weak_ptr<const SurfaceTexture> texture;
    TextureId id = kNoTexture;
  };
  std::map<std::pair<const SurfaceTexture*, TextureUse>, UploadedTexture> textures_;
  const Renderer* texturesFor_ = nullptr;
};

}  // namespace lf::platform
