// Particles through the render subsystem: soft discs over the scene, hidden
// behind nearer solid things, gone when the emitter is.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"

namespace lf::platform {
namespace {

const Color kBackground{0.05f, 0.05f, 0.1f, 1};

class ParticleDraw : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    system = &rt.Install(std::make_unique<RenderSystem>(&r()));
    rt.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = kBackground;
    GameObject* o = rt.CreateObject("Glow");
    o->transform().SetPosition({0, 0, -3});
    glow = o->AddComponent<ParticleEmitter>();
    glow->startSpeed = 0;
    glow->startLifetime = 100;
    glow->startSize = glow->endSize = 1.5f;
    glow->startColor = glow->endColor = {1, 0.8f, 0.2f, 1};
  }
  PixelImage Step() {
    rt.Frame(1 / 60.0f);
    system->FinishFrame(rt);
    return r().ReadPixels();
  }
  Runtime rt;
  RenderSystem* system = nullptr;
  ParticleEmitter* glow = nullptr;
};

TEST_F(ParticleDraw, AParticleShowsAsASoftDisc) {
  PixelImage image = Step();
  EXPECT_LT(image.At(kWidth / 2, kHeight / 2).x, 0.2f) << "drawn before anything was emitted";
  glow->Emit(1);
  image = Step();
  const Color middle = image.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle.x, 0.9f);
  EXPECT_GT(middle.y, 0.7f);
  // Half a size of 0.75 at 3 units with a 60 degree view is about 19 pixels:
  // near the quad's corner, outside the disc, the background shows.
  EXPECT_LT(image.At(kWidth / 2 - 17, kHeight / 2 - 17).x, 0.5f);
  EXPECT_GT(image.At(kWidth / 2 - 10, kHeight / 2).x, 0.9f);
  EXPECT_EQ(r().lastFrameStats().billboardVertices, 6);
}

TEST_F(ParticleDraw, NearerSolidsHideParticlesAndAnInactiveEmitterDrawsNone) {
  glow->Emit(1);
  GameObject* wall = rt.CreateObject("Wall");
  wall->transform().SetPosition({0, 0, -2});
  wall->AddComponent<MeshRenderer>()->color = {0, 0, 1, 1};
  Color middle = Step().At(kWidth / 2, kHeight / 2);
  EXPECT_LT(middle.x, 0.2f) << "the particle showed through a nearer wall";
  wall->SetActive(false);
  EXPECT_GT(Step().At(kWidth / 2, kHeight / 2).x, 0.9f);
  glow->gameObject().SetActive(false);
  EXPECT_LT(Step().At(kWidth / 2, kHeight / 2).x, 0.2f);
}

}  // namespace
}  // namespace lf::platform
