// What one screenful of each kind of surface costs to shade at 1280 x 720
// offscreen, on whatever GL the machine has: on the software rasteriser the
// frame is mostly this fill, so each shading part's price shows here apart
// from the game's scenes. The floor is a textured parquet plane with a real
// bake from the flat, seen from eye height, filling the view.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace lf::platform;

constexpr int kWidth = 1280, kHeight = 720;

struct Kit {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  TextureId parquet = kNoTexture, bake = kNoTexture;
  std::string error;
};

Kit& TheKit() {
  static Kit kit = [] {
    Kit k;
    if (!std::getenv("DISPLAY")) {
      k.error = "no display for a GL context";
      return k;
    }
    WindowOptions options = WindowOptions::Offscreen(320, 180);
    k.window = Window::Create(options, &k.error);
    if (!k.window) return k;
    k.renderer = Renderer::Create(&k.error);
    if (!k.renderer || !k.renderer->UseOffscreen(kWidth, kHeight, &k.error)) {
      k.renderer.reset();
      return k;
    }
    PixelImage image;
    const std::string root = Runtime::ContentRoot() + "/textures/";
    if (!PixelImage::ReadPng(root + "parquet.png", image, &k.error)) return k;
    k.parquet = k.renderer->CreateTexture(image, true, TextureUse::Detail);
    if (!PixelImage::ReadPng(root + "baked/Flat_Floor_Living.png", image, &k.error)) return k;
    k.bake = k.renderer->CreateTexture(image, true, TextureUse::Lightmap);
    k.error.clear();
    return k;
  }();
  return kit;
}

// Which parts a surface of the bench uses: bit 0 texture, 1 relief,
// 2 bake, 3 gloss, 4 fog, 5 highlighted.
void BM_SurfaceFill(benchmark::State& state) {
  Kit& kit = TheKit();
  if (!kit.renderer || !kit.error.empty()) {
    state.SkipWithError(kit.error.c_str());
    return;
  }
  const int parts = int(state.range(0));
  Renderer& r = *kit.renderer;
  Surface surface;
  surface.detail = parts & 1 ? kit.parquet : kNoTexture;
  surface.tileSize = 1.6f;
  surface.relief = parts & 2 ? 0.7f : 0;
  surface.lightmap = parts & 4 ? kit.bake : kNoTexture;
  surface.roughness = parts & 8 ? 0.3f : 1;
  LightSetup light;
  if (parts & 16) {
    light.fogStart = 14;
    light.fogEnd = 40;
  }
  Glow glow;
  glow.highlight = parts & 32 ? 0.5f : 0;
  CameraView camera;
  camera.position = {0, 1.6f, 0};
  camera.rotation = glm::angleAxis(glm::radians(-20.0f), kRight);
  camera.fieldOfView = 80;
  // A 12 x 12 floor and a wall across its far end fill the view.
  const Mat4 floor = glm::scale(glm::translate(Mat4(1), Vec3(0, 0, -5)), Vec3(12, 0.1f, 12));
  const Mat4 wall = glm::scale(glm::translate(Mat4(1), Vec3(0, 1.5f, -6)), Vec3(12, 3, 0.1f));
  for (auto _ : state) {
    r.BeginFrame(camera, light, Color(0, 0, 0, 1));
    r.DrawMesh(r.Mesh(MeshKind::Box), floor, Color(0.8f, 0.6f, 0.4f, 1), glow, surface);
    r.DrawMesh(r.Mesh(MeshKind::Box), wall, Color(0.8f, 0.8f, 0.7f, 1), glow, surface);
    r.EndFrame();
    glFinish();
  }
  state.SetLabel(std::to_string(kWidth) + "x" + std::to_string(kHeight));
}
BENCHMARK(BM_SurfaceFill)
    ->ArgName("parts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(1 | 2)
    ->Arg(1 | 4)
    ->Arg(1 | 2 | 4)
    ->Arg(1 | 2 | 4 | 8)
    ->Arg(1 | 2 | 4 | 8 | 16)
    ->Arg(1 | 2 | 4 | 16)  // a plaster wall: no highlight
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One screenful of the interface's quads over the scene, blended: 0 a plain
// colour (the white texture), 1 a shape sprite (mipmapped), 2 the shape
// sprite at its own size, tiled.
void BM_InterfaceFill(benchmark::State& state) {
  Kit& kit = TheKit();
  if (!kit.renderer || !kit.error.empty()) {
    state.SkipWithError(kit.error.c_str());
    return;
  }
  const int kind = int(state.range(0));
  Renderer& r = *kit.renderer;
  const TextureId texture = kind == 0 ? r.Texture(BuiltinTexture::White) : r.Texture(BuiltinTexture::Circle);
  const Vec2 size = r.TextureSize(texture);
  for (auto _ : state) {
    r.BeginFrame(CameraView{}, LightSetup{}, Color(0.2f, 0.2f, 0.2f, 1));
    r.Begin2D();
    if (kind < 2) {
      r.DrawQuad({0, 0, float(kWidth), float(kHeight)}, Color(1, 1, 1, 0.8f), texture);
    } else {
      for (float y = 0; y < kHeight; y += size.y)
        for (float x = 0; x < kWidth; x += size.x) r.DrawQuad({x, y, size.x, size.y}, Color(1, 1, 1, 0.8f), texture);
    }
    r.EndFrame();
    glFinish();
  }
  state.SetLabel(std::to_string(kWidth) + "x" + std::to_string(kHeight));
}
BENCHMARK(BM_InterfaceFill)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
