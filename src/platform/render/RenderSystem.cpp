/*
 * Collects the scene into the renderer once per frame and then finishes that frame. BeginFrame
 * stores the time for debug lines, EndFrame opens the renderer's frame, submits the visible scene
 * and switches to 2D, and FinishFrame closes and presents it; frameOpen_ ties the last two
 * together. Room visibility is worked out before the meshes, which are tested against it. Meshes
 * and textures are uploaded when first drawn and remembered for the renderer that made them.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PointLight.h"
#include "platform/render/Renderer.h"
#include "platform/render/VisibilityPortal.h"
#include "platform/render/VisibilityRoom.h"
#include "platform/render/Window.h"

namespace lf::platform {

namespace {

CameraView ViewOf(const Camera& camera) {
  CameraView v;
  v.position = camera.transform().position();
  v.rotation = camera.transform().rotation();
  v.fieldOfView = camera.fieldOfView;
  v.nearPlane = camera.nearClipPlane;
  v.farPlane = camera.farClipPlane;
  return v;
}

// A steady clock, so changes to the system time cannot distort the measured spans.
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LightSetup SetupOf(const Light* light) {
  LightSetup s;
  if (!light) {
    s.intensity = 0;  // ambient alone
    return s;
  }
  s.direction = light->transform().forward();
  s.colour = light->color;
  s.intensity = light->intensity;
  s.ambient = light->ambientColor;
  s.groundAmbient = light->groundColor;
  s.fogStart = light->fogStart;
  s.fogEnd = light->fogEnd;
  return s;
}

}  // namespace

Camera* RenderSystem::ActiveCamera(Runtime& rt) {
  Camera* best = nullptr;
  // The comparison is strict, so of cameras with equal depth the first one found wins.
  for (Camera* c : rt.FindAll<Camera>())
    if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

Light* RenderSystem::ActiveLight(Runtime& rt) {
  for (Light* l : rt.FindAll<Light>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

// A renderer set explicitly wins over the runtime's service. The result may be null and is not
// cached.
Renderer* RenderSystem::RendererFor(Runtime& rt) const { return renderer_ ? renderer_ : rt.Get<Renderer>(); }

void RenderSystem::DrawLine(const Vec3& from, const Vec3& to, const Color& colour, float seconds) {
  // With 0 seconds the line ends at the current frame's own time, so DrawDebugLines draws it once
  // and then drops it. At time 10, 2 seconds keep it until the first frame at or after 12.
  lines_.push_back({from, to, colour, clock_ + std::max(seconds, 0.0f)});
}

void RenderSystem::DrawLabel(const Vec3& at, std::string text, const Color& colour) {
  labels_.push_back({at, std::move(text), colour});
}

// The camera's projection as the renderer makes it, to put labels where
// their points are seen.
void RenderSystem::DrawLabels(const Camera* camera, Renderer& r) {
  if (camera && labelFont_ && !labels_.empty()) {
    const float w = float(r.targetWidth()), h = float(r.targetHeight());
    const CameraView v = ViewOf(*camera);
    // The camera's placement in the world; its inverse below takes world points into view space.
    const Mat4 eye = glm::translate(Mat4(1), v.position) * glm::mat4_cast(v.rotation);
    // These limits keep the projection valid: near above 0, the angle below 180 degrees and far
    // beyond near.
    const float nearPlane = std::max(v.nearPlane, 1e-4f);
    const float fov = glm::radians(std::clamp(v.fieldOfView, 1.0f, 179.0f));
    const Mat4 vp = glm::perspective(fov, w / h, nearPlane, std::max(v.farPlane, nearPlane * 2)) * glm::inverse(eye);
    // A fortieth of the target's height, but at least 14: a height of 1080 gives 27.
    const float size = std::max(14.0f, h / 40);
    for (const Label& l : labels_) {
      glm::vec4 clip = vp * glm::vec4(l.at, 1);
      // Here w is the distance in front of the camera. Points behind it would come out mirrored,
      // and a w of 0 could not be divided by.
      if (clip.w <= nearPlane) continue;
      const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
      // The visible range ends at 1; the extra 0.2 keeps labels whose point is just outside but
      // whose text may reach in.
      if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) continue;
      // Pixels count from the top, so y is turned over: 1 maps to 0 and -1 to the full height.
      const Vec2 screen((ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h);
      // An estimate of 0.6 of the text size per byte, not a measured width. Ten bytes at size 20
      // give a half of 60 and a backing box 128 wide.
      const float half = float(l.text.size()) * size * 0.3f;
      r.DrawQuad({screen.x - half - 4, screen.y - 2, 2 * half + 8, size + 4}, Color(0, 0, 0, 0.55f));
      r.DrawText(*labelFont_, l.text, {screen.x - half, screen.y}, size, l.colour);
    }
  }
  // Emptied even when nothing could be drawn, so labels do not pile up without a camera or font.
  labels_.clear();
}

void RenderSystem::ScreenshotAtFrame(std::string path, long frame) {
  // Wipes the previous result and replaces a request still waiting; there is room for one at a
  // time.
  screenshot_ = {};
  screenshot_.path = std::move(path);
  screenshot_.frame = std::max(frame, 1L);
  screenshot_.pending = true;
}

void RenderSystem::BeginFrame(Runtime& rt) { clock_ = rt.time().unscaledTime; }

void RenderSystem::EndFrame(Runtime& rt) {
  Renderer* r = RendererFor(rt);
  if (!r) {
    // Nothing will draw these, so they would otherwise gather for as long as there is no renderer.
    lines_.clear();
    labels_.clear();
    return;
  }
  sceneListsStart_ = Seconds();
  const Camera* camera = ActiveCamera(rt);
  // Must come before DrawScene, whose room test uses the renderer's view and projection.
  r->BeginFrame(camera ? ViewOf(*camera) : CameraView{}, SetupOf(ActiveLight(rt)),
                camera ? camera->backgroundColor : Color(0, 0, 0, 1));
  frameOpen_ = true;
  drawnMeshes_ = 0;
  hiddenByRooms_ = 0;
  // Without a camera there is no view: the UI alone is drawn over the clear colour.
  if (camera) DrawScene(rt, *r);
  DrawDebugLines(rt, *r);
  // Labels are quads and text in screen pixels, so the 2D part has to be open before they are
  // drawn.
  r->Begin2D();
  DrawLabels(camera, *r);
}

// What stands well inside a room is part of it; walls and doors on a
// room's edge belong to none and are always drawn.
constexpr float kRoomMargin = 0.05f;

// Rebuilds the room and portal lists and asks VisibleRooms which rooms the eye sees. roomSeen_
// runs parallel to roomBoxes_, which Hidden relies on.
void RenderSystem::SeeRooms(Runtime& rt, const Renderer& r, const Vec3& eye) {
  rt.FindAll(rooms_);
  rt.FindAll(portals_);
  roomBoxes_.clear();
  roomPortals_.clear();
  // Positions in roomBoxes_, not in rooms_, as inactive rooms are skipped. With A, B and C where B
  // is off, A is 0 and C is 1.
  std::unordered_map<const GameObject*, int> index;
  for (VisibilityRoom* room : rooms_) {
    if (!room->isActiveAndEnabled()) continue;
    index[&room->gameObject()] = int(roomBoxes_.size());
    roomBoxes_.push_back(room->box());
  }
  // Gives -1 for a side that is absent, unset or names an inactive room; in the example a portal
  // from A to B becomes 0 and -1.
  const auto indexOf = [&](const VisibilityPortal& p, size_t k) {
    if (k >= p.rooms.size() || !p.rooms[k]) return -1;
    auto it = index.find(p.rooms[k].get());
    return it == index.end() ? -1 : it->second;
  };
  for (VisibilityPortal* p : portals_)
    if (p->isActiveAndEnabled()) roomPortals_.push_back({indexOf(*p, 0), indexOf(*p, 1), p->box(), p->open()});
  roomSeen_ = VisibleRooms(roomBoxes_, roomPortals_, eye, r.viewProjection());
}

bool RenderSystem::Hidden(const Vec3& at) const {
  // The first box that holds the point decides. A point in no room is never hidden, so a scene
  // without rooms draws everything active.
  for (size_t k = 0; k < roomBoxes_.size(); ++k)
    if (roomBoxes_[k].Holds(at, kRoomMargin)) return !roomSeen_[k];
  return false;
}

void RenderSystem::DrawScene(Runtime& rt, Renderer& r) {
  if (const Camera* camera = ActiveCamera(rt)) SeeRooms(rt, r, camera->transform().position());
  for (PointLight* l : rt.FindAll<PointLight>())
    if (l->isActiveAndEnabled())
      r.AddLamp({l->transform().position(), l->color, l->intensity, l->range});
  rt.FindAll(meshRenderers_);
  for (MeshRenderer* m : meshRenderers_) {
    if (!m->isActiveAndEnabled()) continue;
    const Mat4 world = m->worldMatrix();
    // The fourth column is the mesh's origin, and that point alone is tested, not its extent.
    // Skipping here also puts off the upload of a mesh until it is first seen.
    if (Hidden(Vec3(world[3]))) {
      ++hiddenByRooms_;
      continue;
    }
    Glow glow;
    glow.emissive = m->emissive;
    glow.highlight = m->highlight;
    glow.highlightColour = m->highlightColor;
    r.DrawMesh(MeshOf(r, *m), world, m->color, glow, SurfaceOf(r, *m));
    ++drawnMeshes_;
  }
  DrawParticles(rt, r);
}

void RenderSystem::DrawParticles(Runtime& rt, Renderer& r) {
  const Camera* camera = ActiveCamera(rt);
  if (!camera) return;
  const Quat facing = camera->transform().rotation();
  const Vec3 right = facing * kRight, up = facing * kUp;
  // The active emitters share this one buffer and a single draw call, in the order they are found
  // rather than by distance. Rooms do not hide particles.
  billboards_.clear();
  for (ParticleEmitter* e : rt.FindAll<ParticleEmitter>())
    if (e->isActiveAndEnabled() && e->particleCount() > 0) e->AppendBillboards(right, up, billboards_);
  if (!billboards_.empty()) r.DrawBillboards(billboards_);
}

MeshId RenderSystem::MeshOf(Renderer& r, const MeshRenderer& m) {
  // A pointer to the shared pointer avoids touching its reference count for each mesh drawn.
  const std::shared_ptr<const MeshData>* data = m.mesh ? &m.mesh->data : nullptr;
  if (!data || !*data) return r.Mesh(m.kind());
  // Ids mean something only to the renderer that issued them, so a change of renderer starts the
  // table afresh.
  if (uploadedTo_ != &r) {
    uploaded_.clear();
    uploadedTo_ = &r;
  }
  Uploaded& u = uploaded_[data->get()];
  // The weak pointer does not keep the shape alive, yet shows whether this address still holds the
  // shape that was uploaded.
  if (u.id == kNoMesh || u.data.lock() != *data) u = {*data, r.CreateMesh(**data)};
  return u.id;
}

TextureId RenderSystem::TextureOf(Renderer& r, const std::shared_ptr<const SurfaceTexture>& texture,
                                  TextureUse use) {
  if (!texture) return kNoTexture;
  if (texturesFor_ != &r) {
    textures_.clear();
    texturesFor_ = &r;
  }
  // The use is part of the key, so a picture serving as both detail and lightmap gets an upload
  // for each.
  UploadedTexture& u = textures_[{texture.get(), use}];
  if (u.id == kNoTexture || u.texture.lock() != texture) u = {texture, r.CreateTexture(texture->pixels, true, use)};
  return u.id;
}

Surface RenderSystem::SurfaceOf(Renderer& r, const MeshRenderer& m) {
  // A mesh without a material is shaded as plain.
  const Material& material = m.material ? *m.material.get() : Material::Plain();
  Surface s;
  s.detail = TextureOf(r, material.texture, TextureUse::Detail);
  s.tileSize = material.tileSize;
  s.roughness = material.roughness;
  s.relief = material.relief;
  s.lightmap = TextureOf(r, m.lightmap.shared(), TextureUse::Lightmap);
  return s;
}

void RenderSystem::DrawDebugLines(Runtime& rt, Renderer& r) {
  const double now = rt.time().unscaledTime;
  // Drawing comes before the removal, so even a line whose time has already run out is shown once.
  for (const TimedLine& l : lines_) r.DrawLine(l.from, l.to, l.colour);
  // Lines for this frame only (until <= now) are gone after it.
  std::erase_if(lines_, [&](const TimedLine& l) { return l.until <= now; });
}

void RenderSystem::FinishFrame(Runtime& rt, Window* window) {
  Renderer* r = RendererFor(rt);
  // A second call in the same frame, or one without EndFrame before it, does nothing and presents
  // nothing.
  if (!r || !frameOpen_) return;
  frameOpen_ = false;
  const double issued = Seconds();
  timing_ = {};
  timing_.sceneLists = issued - sceneListsStart_;
  r->EndFrame();
  if (overlay_) overlay_();
  // Taken after the overlay, so its cost counts here, and before the screenshot, whose file
  // writing is in none of the timings.
  timing_.glCalls = Seconds() - issued;
  // The test is "at or after", so a frame number already passed is served by the next frame to
  // finish. It must precede Present, since a swap may leave the back buffer undefined.
  if (screenshot_.pending && rt.time().frameCount >= screenshot_.frame) {
    // Cleared before the attempt, so a failed write is reported once and not tried again.
    screenshot_.pending = false;
    screenshot_.written = r->SaveScreenshot(screenshot_.path, &screenshot_.error);
    if (screenshot_.written) Log::Debug("screenshot of frame {} written to {}", rt.time().frameCount, screenshot_.path);
    else Log::Error("screenshot: {}", screenshot_.error);
  }
  if (!window) return;
  const double presenting = Seconds();
  window->Present();
  // A resize or fullscreen switch shows from the next frame on.
  window->Refresh();
  timing_.present = Seconds() - presenting;
  // Read after Refresh so that the renderer gets the new size in time for the next frame.
  r->SetWindowSize(window->drawableWidth(), window->drawableHeight());
}

// Timed lines could otherwise outlive their scene and show in the next one. Uploaded meshes and
// textures are kept.
void RenderSystem::SceneUnloading(Runtime&) {
  lines_.clear();
  labels_.clear();
}

}  // namespace lf::platform
