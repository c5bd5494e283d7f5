#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/DetailTexture.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LampChoice.h"
#include "platform/render/MeshShading.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RoomVisibility.h"
#include "platform/render/ShapeImages.h"
#include "platform/render/UiBatch.h"

namespace lf::platform {

namespace {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // A ball around the vertices in the mesh's own frame, for culling.
  Vec3 centre{0, 0, 0};
  float radius = 0;
};

struct Ball {
  Vec3 centre;
  float radius;
};

// A mesh's ball placed by `model`.
Ball Placed(const GpuMesh& mesh, const Mat4& model) {
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return {Vec3(model * Vec4(mesh.centre, 1)), mesh.radius * scale};
}

// Whether a ball lies wholly outside a plane.
bool OutsideFrustum(const std::array<Vec4, 6>& planes, const Ball& ball) {
  for (const Vec4& p : planes) {
    const float n = glm::length(Vec3(p));
    if (n > 0 && glm::dot(Vec3(p), ball.centre) + p.w < -ball.radius * n) return true;
  }
  return false;
}

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

struct MeshDraw {
  MeshId mesh;
  Mat4 model;
  Color colour;
  Glow glow;
  Surface surface;
};

struct LineVertex {
  Vec3 position;
  Color colour;
};

// One attribute of interleaved vertex data; `offset` in bytes.
void Attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

void SetTextureFilter(bool smooth, bool mipmaps, TextureUse use = TextureUse::Sprite) {
  GLint minify = smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
  if (use == TextureUse::Detail) minify = GL_LINEAR_MIPMAP_NEAREST;
  if (use == TextureUse::Lightmap) minify = GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth || use != TextureUse::Sprite ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = use == TextureUse::Detail ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Uniform(int at, const Vec3& v) { glUniform3fv(at, 1, glm::value_ptr(v)); }
void Uniform(int at, const Vec2& v) { glUniform2fv(at, 1, glm::value_ptr(v)); }
void Uniform(int at, float v) { glUniform1f(at, v); }
void Uniform(int at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }

// What one instance of a mesh brings to the mesh shader, streamed each frame
// into one buffer: attribute locations 4..10.
struct MeshInstance {
  Mat4 model;
  Color colour;
  Vec4 emissiveHighlight;  // emissive in rgb, highlight (0..1) in a
  Vec3 highlightColour;
  Vec4 keyLamp{0, 0, 0, 1};  // the lamp whose glint a glossy surface shows: place, reach
  Vec3 keyLampColour{0, 0, 0};
};
constexpr GLuint kInstanceAttributes = 9;
constexpr GLuint kFirstInstanceAttribute = 4;

// Points the instance attributes of the bound vertex array at the bound
// buffer, from instance `first` on.
void InstanceAttributes(size_t first) {
  const size_t base = first * sizeof(MeshInstance);
  auto at = [&](GLuint index, GLint size, size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + offset));
  };
  for (GLuint c = 0; c < 4; ++c) at(kFirstInstanceAttribute + c, 4, offsetof(MeshInstance, model) + c * sizeof(Vec4));
  at(kFirstInstanceAttribute + 4, 4, offsetof(MeshInstance, colour));
  at(kFirstInstanceAttribute + 5, 4, offsetof(MeshInstance, emissiveHighlight));
  at(kFirstInstanceAttribute + 6, 3, offsetof(MeshInstance, highlightColour));
  at(kFirstInstanceAttribute + 7, 4, offsetof(MeshInstance, keyLamp));
  at(kFirstInstanceAttribute + 8, 3, offsetof(MeshInstance, keyLampColour));
}

// A run of instances of one mesh drawn with one call. Mirrored placements
// turn their triangles' winding round, so they get batches of their own
// with the front face flipped. A batch's instances share one surface
// (textures, tiling, roughness, relief).
struct MeshBatch {
  MeshId mesh;
  bool mirrored;
  size_t first, count;
  Surface surface;
  bool fog;
};

bool SameSurface(const Surface& a, const Surface& b) {
  return a.detail == b.detail && a.tileSize == b.tileSize && a.roughness == b.roughness && a.relief == b.relief &&
         a.lightmap == b.lightmap;
}

// Orders batch keys: mesh, mirroring, fog, then the surface's fields.
struct BatchKey {
  MeshId mesh;
  bool mirrored;
  bool fog;
  Surface surface;
  bool operator<(const BatchKey& o) const {
    const Surface &a = surface, &b = o.surface;
    return std::tie(mesh, mirrored, fog, a.detail, a.lightmap, a.tileSize, a.roughness, a.relief) <
           std::tie(o.mesh, o.mirrored, o.fog, b.detail, b.lightmap, b.tileSize, b.roughness, b.relief);
  }
};

// Sets of the frame's lamps, one bit per lamp; this one is none of them.
constexpr uint32_t kLampsUnknown = 1u << 31;
static_assert(Renderer::kMaxLamps < 31);

// A mesh program of one set of shading parts, with the locations of its
// per-batch uniforms (-1 for what it leaves out), the frame its per-frame
// uniforms were last set for and the lamps it was last given.
struct MeshProgram {
  std::unique_ptr<GlProgram> program;
  int tileSize = -1, relief = -1, gloss = -1, shininess = -1;
  int lampCount = -1, lampPosition = -1, lampColour = -1, lampFalloff = -1;
  long frame = -1;
  uint32_t lamps = kLampsUnknown;  // the set of lamps it was last given
  explicit MeshProgram(std::unique_ptr<GlProgram> p = nullptr) : program(std::move(p)) {
    if (!program) return;
    tileSize = program->Uniform("uTileSize");
    relief = program->Uniform("uRelief");
    gloss = program->Uniform("uGloss");
    shininess = program->Uniform("uShininess");
    lampCount = program->Uniform("uLampCount");
    lampPosition = program->Uniform("uLampPosition[0]");
    lampColour = program->Uniform("uLampColour[0]");
    lampFalloff = program->Uniform("uLampFalloff[0]");
  }
};

bool Mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

}  // namespace

struct Renderer::State {
  ShaderDialect dialect = ShaderDialect::Glsl330;
  std::unique_ptr<GlProgram> lineProgram, uiProgram, particleProgram;
  // Built when first drawn with; one that fails is reported and not tried again.
  std::array<MeshProgram, MeshShading::kCount> meshPrograms;
  std::array<bool, MeshShading::kCount> meshProgramFailed{};
  int currentMeshProgram = -1;
  long frameSerial = 0;
  std::vector<GpuMesh> meshes;
  std::vector<GpuTexture> textures;
  std::map<std::pair<uint64_t, int>, TextureId> glyphTextures;  // (font serial, pixel size)
  GLuint lineVao = 0, lineVbo = 0, uiVao = 0, uiVbo = 0, particleVao = 0, particleVbo = 0, instanceVbo = 0;
  std::unique_ptr<OffscreenTarget> offscreen;
  int windowWidth = 1, windowHeight = 1;
  std::set<std::string> reported;

  CameraView camera;
  LightSetup light;
  Color clearColour{0, 0, 0, 1};
  Mat4 viewProjection{1};
  std::vector<MeshDraw> draws;
  // The pass's visible draws in drawing order, and their instance data; kept
  // across frames for their capacity.
  struct Ordered {
    const MeshDraw* draw;
    float depth;
    bool fog;  // whether it is drawn with the fog
    Ball ball;
  };
  std::vector<Ordered> order;
  std::vector<MeshInstance> instances;
  std::vector<Ball> instanceBalls;  // where each instance lies, for the lamps that reach it
  std::vector<MeshBatch> batches;
  std::map<BatchKey, int> batchOfKey;
  std::vector<LampSetup> lamps;
  // The frame's lamps as the mesh shader takes them.
  int lampCount = 0;
  std::array<Vec3, Renderer::kMaxLamps> lampPositions, lampColours;
  std::array<float, Renderer::kMaxLamps> lampRanges;
  std::vector<LineVertex> lines;
  std::vector<BillboardVertex> billboards;
  UiBatch ui;
  bool sceneFlushed = false;
  FrameStats stats, lastStats;

  int width() const { return offscreen ? offscreen->width() : windowWidth; }
  int height() const { return offscreen ? offscreen->height() : windowHeight; }
  GLuint framebuffer() const { return offscreen ? offscreen->framebuffer() : 0; }

  // Bad ids would repeat every frame; say so once.
  void ReportOnce(const std::string& message) {
    if (reported.insert(message).second) Log::Error("renderer: {}", message);
  }

  bool BuildPrograms(std::string* error);
  void CreateStreamBuffers();
  TextureId GlyphTexture(const Font& font, const GlyphAtlas& atlas);
  void DrawMeshes(bool transparent);
  void GroupIntoBatches(bool transparent);
  void DrawBatches();
  MeshProgram* UseMeshProgram(const MeshShading& shading);
  void SetFrameUniforms(GlProgram& p);
  void SetSurface(const MeshProgram& p, const Surface& surface);
  uint32_t LampsReaching(const MeshBatch& b) const;
  void SetLamps(MeshProgram& p, uint32_t lamps);
  void ChooseLamps();
  bool fogged() const { return light.fogEnd > light.fogStart; }
  void DrawLines();
  void DrawBillboards();
  void FlushScene();
  void FlushUi();
};

Renderer::Renderer() : s_(std::make_unique<State>()) {}

Renderer::~Renderer() {
  if (!s_ || !SDL_GL_GetCurrentContext()) return;
  for (const GpuMesh& m : s_->meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (const GpuTexture& t : s_->textures) glDeleteTextures(1, &t.id);
  GLuint arrays[] = {s_->lineVao, s_->uiVao, s_->particleVao};
  GLuint buffers[] = {s_->lineVbo, s_->uiVbo, s_->particleVbo, s_->instanceVbo};
  glDeleteVertexArrays(3, arrays);
  glDeleteBuffers(4, buffers);
}

bool Renderer::State::BuildPrograms(std::string* error) {
  using namespace BuiltinShaders;
  // The mesh program with every part is built now, so that a fault in the
  // shared source shows at once; the others are built when first drawn with.
  MeshShading all = MeshShading::OfIndex(MeshShading::kCount - 1);
  meshPrograms[size_t(all.Index())] =
      MeshProgram(GlProgram::Create(dialect, all.VertexBody(), all.FragmentBody(), "mesh " + all.Name(), error));
  if (meshPrograms[size_t(all.Index())].program) lineProgram = GlProgram::Create(dialect, kLineVertex, kLineFragment, "line", error);
  if (lineProgram) uiProgram = GlProgram::Create(dialect, kUiVertex, kUiFragment, "ui", error);
  if (uiProgram) particleProgram = GlProgram::Create(dialect, kParticleVertex, kUiFragment, "particle", error);
  return particleProgram != nullptr;
}

void Renderer::State::CreateStreamBuffers() {
  glGenVertexArrays(1, &lineVao);
  glGenBuffers(1, &lineVbo);
  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  Attribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
  Attribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, colour));
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  Attribute(0, 3, sizeof(BillboardVertex), offsetof(BillboardVertex, position));
  Attribute(1, 2, sizeof(BillboardVertex), offsetof(BillboardVertex, uv));
  Attribute(2, 4, sizeof(BillboardVertex), offsetof(BillboardVertex, colour));
  glBindVertexArray(0);
  glGenBuffers(1, &instanceVbo);
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
  if (!SDL_GL_GetCurrentContext()) {
    if (error) *error = "the renderer needs a current GL context (create a Window first)";
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  State& s = *r->s_;
  s.dialect = epoxy_is_desktop_gl() ? ShaderDialect::Glsl330 : ShaderDialect::Es300;
  if (!s.BuildPrograms(error)) return nullptr;
  s.CreateStreamBuffers();
  for (int k = 0; k < int(MeshKind::Count); ++k) r->CreateMesh(MeshData::Make(MeshKind(k)));
  r->CreateTexture(ShapeImages::White(), false);
  r->CreateTexture(ShapeImages::Circle());
  r->CreateTexture(ShapeImages::Ring());
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  r->SetWindowSize(viewport[2], viewport[3]);
  return r;
}

ShaderDialect Renderer::dialect() const { return s_->dialect; }

// ---- targets ----------------------------------------------------------------

void Renderer::SetWindowSize(int width, int height) {
  s_->windowWidth = std::max(width, 1);
  s_->windowHeight = std::max(height, 1);
}

bool Renderer::UseOffscreen(int width, int height, std::string* error) {
  if (s_->offscreen && s_->offscreen->width() == width && s_->offscreen->height() == height) return true;
  auto target = OffscreenTarget::Create(width, height, error);
  if (!target) return false;
  s_->offscreen = std::move(target);
  return true;
}

void Renderer::UseWindow() { s_->offscreen.reset(); }
bool Renderer::offscreen() const { return s_->offscreen != nullptr; }
int Renderer::targetWidth() const { return s_->width(); }
int Renderer::targetHeight() const { return s_->height(); }

// ---- resources --------------------------------------------------------------

MeshId Renderer::CreateMesh(const MeshData& data) {
  GpuMesh m;
  m.indexCount = GLsizei(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  // The instance attributes step once per instance; each batch points them
  // into the frame's instance buffer.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  if (!data.vertices.empty()) {
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    m.centre = (lo + hi) * 0.5f;
    for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, glm::distance(v.position, m.centre));
  }
  s_->meshes.push_back(m);
  return MeshId(s_->meshes.size() - 1);
}

TextureId Renderer::CreateTexture(const PixelImage& image, bool smooth, TextureUse use) {
  if (image.empty()) {
    s_->ReportOnce("cannot make a texture of an empty image");
    return kNoTexture;
  }
  GpuTexture t{0, image.width(), image.height()};
  PixelImage packed;
  if (use == TextureUse::Detail) {
    std::string where;
    if (!IsGrey(image, &where))
      s_->ReportOnce(Format("a detail texture is grey, its colour comes from the surface: this one is not at {} "
                            "and is drawn by its red alone",
                            where));
    packed = PackDetail(image);
  }
  const PixelImage& base = use == TextureUse::Detail ? packed : image;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
  if (use == TextureUse::Lightmap) smooth = false;  // no mipmaps (filtered all the same)
  else if (use == TextureUse::Detail) smooth = true;
  SetTextureFilter(smooth, smooth, use);
  // The mipmaps are made here rather than by glGenerateMipmap: for the
  // small sprites of the UI this is quicker, and software drivers spend a
  // long time preparing their first mipmap pass, at start-up.
  if (smooth) {
    PixelImage level = base.HalfSize();
    for (int n = 1; !level.empty(); ++n) {
      glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.data());
      if (level.width() == 1 && level.height() == 1) break;
      level = level.HalfSize();
    }
  }
  s_->textures.push_back(t);
  return TextureId(s_->textures.size() - 1);
}

TextureId Renderer::LoadTexture(const std::string& path, std::string* error) {
  PixelImage image;
  if (!PixelImage::ReadPng(path, image, error)) return kNoTexture;
  return CreateTexture(image);
}

Vec2 Renderer::TextureSize(TextureId texture) const {
  if (texture < 0 || texture >= int(s_->textures.size())) return Vec2(0);
  return Vec2(s_->textures[texture].width, s_->textures[texture].height);
}

TextureId Renderer::State::GlyphTexture(const Font& font, const GlyphAtlas& atlas) {
  auto key = std::make_pair(font.serial(), atlas.pixelSize);
  if (auto it = glyphTextures.find(key); it != glyphTextures.end()) return it->second;
  if (atlas.width == 0) return glyphTextures[key] = kNoTexture;
  GpuTexture t{0, atlas.width, atlas.height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.coverage.data());
  SetTextureFilter(true, false);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
  textures.push_back(t);
  return glyphTextures[key] = TextureId(textures.size() - 1);
}

// ---- the frame ----------------------------------------------------------------

void Renderer::BeginFrame(const CameraView& camera, const LightSetup& light, const Color& clearColour) {
  State& s = *s_;
  s.camera = camera;
  s.light = light;
  s.clearColour = clearColour;
  s.draws.clear();
  s.lamps.clear();
  s.lines.clear();
  s.billboards.clear();
  s.ui.Clear();
  s.sceneFlushed = false;
  s.stats = {};
  ++s.frameSerial;
  const float aspect = float(s.width()) / float(s.height());
  const Mat4 eye = glm::translate(Mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  const float farPlane = std::max(camera.farPlane, nearPlane * 2);
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  s.viewProjection = glm::perspective(fov, aspect, nearPlane, farPlane) * glm::inverse(eye);

  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer());
  glViewport(0, 0, s.width(), s.height());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Opaque alpha keeps screenshots and composited windows solid.
  glClearColor(clearColour.x, clearColour.y, clearColour.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::DrawMesh(MeshId mesh, const Mat4& model, const Color& colour, const Glow& glow,
                        const Surface& surface) {
  if (mesh < 0 || mesh >= int(s_->meshes.size())) {
    s_->ReportOnce(Format("no mesh with id {}", mesh));
    return;
  }
  Surface checked = surface;
  for (TextureId* t : {&checked.detail, &checked.lightmap})
    if (*t != kNoTexture && (*t < 0 || *t >= int(s_->textures.size()))) {
      s_->ReportOnce(Format("no texture with id {}", *t));
      *t = kNoTexture;
    }
  if (!(checked.tileSize > 0)) checked.tileSize = 1;
  s_->draws.push_back({mesh, model, colour, glow, checked});
}

void Renderer::AddLamp(const LampSetup& lamp) {
  s_->lamps.push_back(lamp);
  ++s_->stats.lamps;
}

void Renderer::DrawLine(const Vec3& from, const Vec3& to, const Color& colour) {
  s_->lines.push_back({from, colour});
  s_->lines.push_back({to, colour});
}

void Renderer::DrawBillboards(const std::vector<BillboardVertex>& vertices) {
  s_->billboards.insert(s_->billboards.end(), vertices.begin(), vertices.end());
}

// The uniforms every mesh program takes once a frame.
void Renderer::State::SetFrameUniforms(GlProgram& p) {
  Uniform(p.Uniform("uViewProjection"), viewProjection);
  Vec3 toLight = glm::length(light.direction) > 0 ? -glm::normalize(light.direction) : kUp;
  Uniform(p.Uniform("uToLight"), toLight);
  Uniform(p.Uniform("uLightColour"), Vec3(light.colour) * light.intensity);
  Uniform(p.Uniform("uBounce"), 0.5f * std::clamp(light.intensity, 0.0f, 1.0f));
  Uniform(p.Uniform("uAmbientSky"), Vec3(light.ambient));
  Uniform(p.Uniform("uAmbientGround"), Vec3(light.groundAmbient));
  Uniform(p.Uniform("uCameraPosition"), camera.position);
  Uniform(p.Uniform("uFogColour"), Vec3(clearColour));
  Uniform(p.Uniform("uFogRange"), Vec2(light.fogStart, fogged() ? 1 / (light.fogEnd - light.fogStart) : 0.0f));
  glUniform1i(p.Uniform("uDetail"), 0);
  glUniform1i(p.Uniform("uLightmap"), 1);
}

MeshProgram* Renderer::State::UseMeshProgram(const MeshShading& shading) {
  const int index = shading.Index();
  MeshProgram& mp = meshPrograms[size_t(index)];
  if (!mp.program) {
    if (meshProgramFailed[size_t(index)]) return nullptr;
    std::string error;
    mp = MeshProgram(
        GlProgram::Create(dialect, shading.VertexBody(), shading.FragmentBody(), "mesh " + shading.Name(), &error));
    if (!mp.program) {
      meshProgramFailed[size_t(index)] = true;
      ReportOnce(error);
      return nullptr;
    }
  }
  if (index != currentMeshProgram) {
    mp.program->Use();
    currentMeshProgram = index;
  }
  if (mp.frame != frameSerial) {
    SetFrameUniforms(*mp.program);
    mp.frame = frameSerial;
    mp.lamps = kLampsUnknown;
  }
  return &mp;
}

void Renderer::State::DrawMeshes(bool transparent) {
  currentMeshProgram = -1;
  // What lies wholly outside the view is left out, by a ball around each mesh.
  // In a fogged frame every mesh takes the fog part, even one wholly nearer
  // than the fog's start (its fog is exactly nothing): the software driver
  // keeps each program's compiled code, and one program per set of parts
  // with and without fog cost more memory than the fog costs time.
  const std::array<Vec4, 6> planes = FrustumPlanes(viewProjection);
  const bool fog = fogged();
  order.clear();
  for (const MeshDraw& d : draws) {
    if ((d.colour.w < 0.999f) != transparent) continue;
    const Ball ball = Placed(meshes[d.mesh], d.model);
    if (OutsideFrustum(planes, ball)) {
      ++stats.culledDraws;
      continue;
    }
    order.push_back({&d, glm::distance(Vec3(d.model[3]), camera.position), fog, ball});
  }
  if (!transparent) {
    // Front to back: nearer surfaces hide what lies behind them before it
    // is shaded. Opaque order does not change the picture.
    std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) { return a.depth < b.depth; });
  } else {
    // Back to front, so nearer glass blends over farther.
    std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) { return a.depth > b.depth; });
  }
  GroupIntoBatches(transparent);
  DrawBatches();
}

// Opaque draws of one mesh all go into one batch, the batches in the order
// of their nearest draw and each batch's draws front to back. Glass keeps its
// back-to-front order exactly: only neighbours of one mesh share a batch.
void Renderer::State::GroupIntoBatches(bool transparent) {
  batches.clear();
  instances.clear();
  instances.resize(order.size());
  instanceBalls.resize(order.size());
  auto instanceOf = [&](const Ordered& o) {
    const MeshDraw& d = *o.draw;
    MeshInstance i{d.model, d.colour, Vec4(d.glow.emissive, std::clamp(d.glow.highlight, 0.0f, 1.0f)),
                   d.glow.highlightColour};
    // Glossy surfaces lit as they are drawn glint in the nearest lamp that reaches them.
    const LampSetup* key = nullptr;
    if (d.surface.lightmap == kNoTexture && MeshShading::Gloss(d.surface.roughness) > 0 &&
        NearestLamps(lamps, o.ball.centre, o.ball.radius, &key, 1) == 1) {
      i.keyLamp = Vec4(key->position, std::max(key->range, 1e-3f));
      i.keyLampColour = Vec3(key->colour) * key->intensity;
    }
    return i;
  };
  if (transparent) {
    for (size_t i = 0; i < order.size(); ++i) {
      const MeshDraw& d = *order[i].draw;
      const bool mirrored = Mirrored(d.model), fog = order[i].fog;
      if (batches.empty() || batches.back().mesh != d.mesh || batches.back().mirrored != mirrored ||
          batches.back().fog != fog || !SameSurface(batches.back().surface, d.surface))
        batches.push_back({d.mesh, mirrored, i, 0, d.surface, fog});
      ++batches.back().count;
      instances[i] = instanceOf(order[i]);
      instanceBalls[i] = order[i].ball;
    }
    return;
  }
  batchOfKey.clear();
  std::vector<int> slots(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const MeshDraw& d = *order[i].draw;
    const bool fog = order[i].fog;
    auto [it, fresh] =
        batchOfKey.try_emplace(BatchKey{d.mesh, Mirrored(d.model), fog, d.surface}, int(batches.size()));
    if (fresh) batches.push_back({d.mesh, Mirrored(d.model), 0, 0, d.surface, fog});
    slots[i] = it->second;
    ++batches[size_t(it->second)].count;
  }
  size_t next = 0;
  for (MeshBatch& b : batches) {
    b.first = next;
    next += b.count;
    b.count = 0;
  }
  for (size_t i = 0; i < order.size(); ++i) {
    MeshBatch& b = batches[size_t(slots[i])];
    instanceBalls[b.first + b.count] = order[i].ball;
    instances[b.first + b.count++] = instanceOf(order[i]);
  }
}

void Renderer::State::DrawBatches() {
  if (batches.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // A fresh store each pass, so the driver need not wait for the last one.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data());
  for (const MeshBatch& b : batches) {
    MeshProgram* p = UseMeshProgram(MeshShading::For(b.surface, b.fog));
    if (!p) continue;
    if (b.surface.lightmap == kNoTexture) SetLamps(*p, LampsReaching(b));
    const GpuMesh& m = meshes[size_t(b.mesh)];
    glBindVertexArray(m.vao);
    glFrontFace(b.mirrored ? GL_CW : GL_CCW);
    InstanceAttributes(b.first);
    SetSurface(*p, b.surface);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    stats.meshDraws += int(b.count);
    ++stats.meshBatches;
  }
  glFrontFace(GL_CCW);
}

void Renderer::State::SetSurface(const MeshProgram& u, const Surface& sf) {
  if (sf.detail != kNoTexture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[size_t(sf.detail)].id);
    Uniform(u.tileSize, sf.tileSize);
    // The texture's height (0..1) is a hundredth of a tile per unit of
    // relief; its slope, per texel, is that over a texel's share of a tile.
    const GpuTexture& t = textures[size_t(sf.detail)];
    Uniform(u.relief, Vec2(float(t.width), float(t.height)) * (sf.relief * 0.01f));
  }
  if (u.gloss >= 0) {
    Uniform(u.gloss, MeshShading::Gloss(sf.roughness));
    Uniform(u.shininess, MeshShading::Shininess(sf.roughness));
  }
  if (sf.lightmap != kNoTexture) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[size_t(sf.lightmap)].id);
  }
}

// Of the frame's lamps, those that reach some instance of a batch: the
// others light none of its vertices, so its vertices need not weigh them.
uint32_t Renderer::State::LampsReaching(const MeshBatch& b) const {
  const uint32_t all = (1u << lampCount) - 1;
  uint32_t reaching = 0;
  for (size_t k = b.first; k < b.first + b.count && reaching != all; ++k) {
    const Ball& ball = instanceBalls[k];
    for (int i = 0; i < lampCount; ++i)
      if (glm::distance(lampPositions[size_t(i)], ball.centre) - ball.radius < lampRanges[size_t(i)])
        reaching |= 1u << i;
  }
  return reaching;
}

// Gives a program the lamps of a set, unless it has them already.
void Renderer::State::SetLamps(MeshProgram& p, uint32_t set) {
  if (p.lamps == set) return;
  std::array<Vec3, Renderer::kMaxLamps> positions, colours;
  std::array<float, Renderer::kMaxLamps> falloffs;
  int n = 0;
  for (int i = 0; i < lampCount; ++i)
    if (set & (1u << i)) {
      positions[size_t(n)] = lampPositions[size_t(i)];
      colours[size_t(n)] = lampColours[size_t(i)];
      falloffs[size_t(n++)] = 1 / lampRanges[size_t(i)];
    }
  if (n > 0) {
    glUniform3fv(p.lampPosition, n, glm::value_ptr(positions[0]));
    glUniform3fv(p.lampColour, n, glm::value_ptr(colours[0]));
    glUniform1fv(p.lampFalloff, n, falloffs.data());
  }
  glUniform1i(p.lampCount, n);
  p.lamps = set;
}

// The frame's lamps for the vertex shader, the nearest to the camera when
// there are more than it takes.
void Renderer::State::ChooseLamps() {
  const LampSetup* chosen[Renderer::kMaxLamps];
  lampCount = NearestLamps(lamps, camera.position, 1e6f, chosen, Renderer::kMaxLamps);
  for (int i = 0; i < lampCount; ++i) {
    lampPositions[size_t(i)] = chosen[i]->position;
    lampColours[size_t(i)] = Vec3(chosen[i]->colour) * chosen[i]->intensity;
    lampRanges[size_t(i)] = std::max(chosen[i]->range, 1e-3f);
  }
  stats.lampsUsed = lampCount;
}

void Renderer::State::DrawLines() {
  if (lines.empty()) return;
  lineProgram->Use();
  Uniform(lineProgram->Uniform("uViewProjection"), viewProjection);
  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(LineVertex)), lines.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(lines.size()));
  stats.lineVertices = int(lines.size());
}

void Renderer::State::DrawBillboards() {
  if (billboards.empty()) return;
  particleProgram->Use();
  Uniform(particleProgram->Uniform("uViewProjection"), viewProjection);
  glUniform1i(particleProgram->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures[int(BuiltinTexture::Circle)].id);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboards.size() * sizeof(BillboardVertex)), billboards.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(billboards.size()));
  stats.billboardVertices = int(billboards.size());
}

void Renderer::State::FlushScene() {
  if (sceneFlushed) return;
  sceneFlushed = true;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  ChooseLamps();
  DrawMeshes(false);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawLines();
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  DrawMeshes(true);
  glDisable(GL_CULL_FACE);
  DrawBillboards();
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void Renderer::Begin2D() { s_->FlushScene(); }

void Renderer::DrawQuad(const Rect& rect, const Color& colour, TextureId texture, const UvRect& uv) {
  if (texture == kNoTexture) texture = Texture(BuiltinTexture::White);
  s_->ui.AddQuad(texture, rect, uv, colour);
}

void Renderer::DrawRadial(const Rect& rect, const Color& colour, TextureId texture, float fill, float startDegrees,
                          bool clockwise, const UvRect& uv) {
  if (texture == kNoTexture) texture = Texture(BuiltinTexture::White);
  s_->ui.AddRadial(texture, rect, uv, colour, fill, startDegrees, clockwise);
}

Vec2 Renderer::DrawText(const Font& font, std::string_view utf8, Vec2 topLeft, float pixelSize,
                        const Color& colour) {
  if (pixelSize <= 0 || utf8.empty()) return topLeft;
  const TextureId texture = s_->GlyphTexture(font, font.Atlas(pixelSize));
  if (texture == kNoTexture) {
    s_->ReportOnce(Format("font {} has no atlas at size {}", font.path(), pixelSize));
    return font.Layout(utf8, pixelSize, topLeft, nullptr);
  }
  return font.Layout(utf8, pixelSize, topLeft,
                     [&](const GlyphQuad& q) { s_->ui.AddQuad(texture, q.screen, q.uv, colour); });
}

void Renderer::SetClip(const Rect* clip) { s_->ui.SetClip(clip); }

void Renderer::State::FlushUi() {
  if (ui.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram->Use();
  Uniform(uiProgram->Uniform("uTargetSize"), Vec2(width(), height()));
  glUniform1i(uiProgram->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  const auto& vertices = ui.vertices();
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
  for (const UiDrawCall& call : ui.calls()) {
    if (call.texture < 0 || call.texture >= int(textures.size())) {
      ReportOnce(Format("no texture with id {}", call.texture));
      continue;
    }
    if (call.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // GL counts rows from the bottom.
      glScissor(GLint(call.clip.x), GLint(height() - call.clip.y - call.clip.height),
                GLsizei(std::max(call.clip.width, 0.0f)), GLsizei(std::max(call.clip.height, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, textures[call.texture].id);
    glDrawArrays(GL_TRIANGLES, call.first, call.count);
    ++stats.uiDrawCalls;
  }
  stats.uiVertices = int(vertices.size());
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void Renderer::EndFrame() {
  State& s = *s_;
  s.FlushScene();
  s.FlushUi();
  s.ui.Clear();
  s.draws.clear();
  s.lines.clear();
  s.lastStats = s.stats;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) s.ReportOnce(Format("GL error {}", e));
}

const FrameStats& Renderer::lastFrameStats() const { return s_->lastStats; }
const Mat4& Renderer::viewProjection() const { return s_->viewProjection; }

// ---- reading back -------------------------------------------------------------

PixelImage Renderer::ReadPixels() const {
  PixelImage image(s_->width(), s_->height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->framebuffer());
  if (!s_->offscreen) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  image.FlipRows();
  return image;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
  return ReadPixels().WritePng(path, error);
}

}  // namespace lf::platform
