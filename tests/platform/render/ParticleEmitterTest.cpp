// The particle emitter's simulation and billboards, without a GL context.
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace lf::platform {
namespace {

// One emitter away from the origin, with particles that live a second and stand still. Tests that
// need movement set a speed themselves.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = rt.CreateObject("Sparks");
    o->transform().SetPosition({1, 2, 3});
    e = o->AddComponent<ParticleEmitter>();
    e->startLifetime = 1;
    e->startSpeed = 0;
  }
  void Frames(int n) {
    // Fifty frames make a second, so 25 frames are half the default life.
    for (int i = 0; i < n; ++i) rt.Frame(0.02f);
  }
  Runtime rt;
  ParticleEmitter* e = nullptr;
};

// Counts over time for emissions made of bursts and a rate.
TEST_F(Particles, BurstsAndRateEmitOnTime) {
  struct Case {
    const char* name;
    std::vector<ParticleBurst> bursts;
    float rate;
    bool looping;
    int frames;
    int expected;
    int tolerance;  // a rate's count may fall one short of its share in float steps
  };
  // At 0.02 s a frame, 20 frames end at 0.4 s, before the burst at 0.5, and 26 end at 0.52, after
  // it. A rate of 50 over 25 frames gives 50 x 0.5 = 25. The looping row runs 2.2 s, with rounds
  // starting at 0, 1 and 2 s: 3 x 4 = 12.
  const Case cases[] = {
      {"a burst at the start comes out on Play", {{0, 10}}, 0, false, 0, 10, 0},
      {"a later burst waits for its time", {{0, 10}, {0.5f, 5}}, 0, false, 20, 10, 0},
      {"and then comes", {{0, 10}, {0.5f, 5}}, 0, false, 26, 15, 0},
      {"a rate emits its share per second", {}, 50, false, 25, 25, 1},
      {"a non-looping emission stops after its duration", {}, 20, false, 100, 20, 1},
      {"a looping one bursts again each round", {{0, 4}}, 0, true, 110, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one emitter, so particles of the row before must go first or they would be
    // counted again.
    e->Clear();
    e->bursts = c.bursts;
    e->rateOverTime = c.rate;
    e->looping = c.looping;
    e->duration = 1;
    e->startLifetime = 10;  // all still alive: the count is what was emitted
    // A burst at time 0 has to come out within this call: the first row runs no frames and still
    // expects 10.
    e->Play();
    Frames(c.frames);
    EXPECT_NEAR(e->particleCount(), c.expected, c.tolerance);
    e->Stop();
  }
}

TEST_F(Particles, ALoopingEmissionRepeatsAndANonLoopingOneEnds) {
  e->bursts = {{0, 3}};
  e->duration = 0.5f;
  // Shorter than a round, so the count is back at zero before the next burst and each burst shows
  // as a rise.
  e->startLifetime = 0.3f;
  e->looping = true;
  e->Play();
  int peaks = 0;
  // Play has already let out the first burst, so the rises counted below are the rounds beginning
  // at 0.5, 1, 1.5 and 2 s.
  int last = e->particleCount();
  for (int i = 0; i < 100; ++i) {  // two seconds: four rounds
    Frames(1);
    if (e->particleCount() > last) ++peaks;
    last = e->particleCount();
  }
  EXPECT_EQ(peaks, 4);
  EXPECT_TRUE(e->isPlaying());
  e->looping = false;
  // 0.6 s covers what is left of the 0.5 s round as well as the 0.3 s life of its particles.
  Frames(30);
  EXPECT_FALSE(e->isPlaying());
  EXPECT_FALSE(e->isAlive());
}

TEST_F(Particles, StopEndsTheEmissionButLetsTheLiveOnesRunOut) {
  e->rateOverTime = 100;
  e->duration = 10;
  e->Play();
  Frames(10);
  const int live = e->particleCount();
  ASSERT_GT(live, 0);
  e->Stop();
  Frames(1);
  EXPECT_LE(e->particleCount(), live);
  EXPECT_GT(e->particleCount(), 0);
  // With the frame above this makes 51 frames or 1.02 s since the stop, just past the one-second
  // life of even the youngest particle.
  Frames(50);
  EXPECT_EQ(e->particleCount(), 0) << "particles outlived their lifetime";
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
  e->maxParticles = 8;
  // A burst over the limit is cut down to what fits, not dropped: 8 of the 20 come out.
  e->bursts = {{0, 20}};
  e->Play();
  EXPECT_EQ(e->particleCount(), 8);
  e->Emit(5);
  EXPECT_EQ(e->particleCount(), 8);
}

TEST_F(Particles, ColourAndSizeBlendOverLife) {
  e->startColor = {1, 0, 0, 1};
  e->endColor = {0, 0, 1, 0};
  e->startSize = 0.2f;
  e->endSize = 1.0f;
  e->startLifetime = 1;
  e->Emit(1);
  Frames(25);  // half its life
  std::vector<BillboardVertex> v;
  e->AppendBillboards(kRight, kUp, v);
  // A particle is one quad of two triangles, six vertices without indices.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].colour.r, 0.5f, 1e-3);
  EXPECT_NEAR(v[0].colour.b, 0.5f, 1e-3);
  EXPECT_NEAR(v[0].colour.a, 0.5f, 1e-3);
  // Corners a size apart along the camera's right and up: 0.6 at half life.
  EXPECT_NEAR(glm::length(v[1].position - v[0].position), 0.6f, 1e-3);
  EXPECT_NEAR(glm::length(v[2].position - v[1].position), 0.6f, 1e-3);
}

TEST_F(Particles, QuadsFaceTheCamera) {
  e->startSize = 0.5f;
  e->Emit(3);
  // A view turned about two axes, so quads that merely lay in a world plane would fail.
  const Quat view = QuatFromEuler({20, 70, 0});
  const Vec3 right = view * kRight, up = view * kUp, toCamera = -(view * kForward);
  std::vector<BillboardVertex> v;
  e->AppendBillboards(right, up, v);
  ASSERT_EQ(v.size(), 18u);
  // Measures each quad from its own first vertex: no corner may be nearer to the camera than
  // another.
  for (size_t q = 0; q < v.size(); q += 6)
    for (int k = 1; k < 6; ++k) EXPECT_NEAR(glm::dot(v[q + k].position - v[q].position, toCamera), 0, 1e-5);
}

TEST_F(Particles, TheyFlyFromTheEmitterAndFall) {
  e->startSpeed = 2;
  e->coneAngle = 0;  // straight up
  e->gravity = 4;
  e->Emit(1);
  Frames(25);  // 0.5 s: up 2 x 0.5 - 4 x 0.5^2 / 2 = 0.5, give or take the steps
  std::vector<BillboardVertex> v;
  // At size zero the quad shrinks to a point, so its first vertex is the particle's position.
  e->startSize = e->endSize = 0;
  e->AppendBillboards(kRight, kUp, v);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].position.x, 1, 1e-4);
  EXPECT_NEAR(v[0].position.z, 3, 1e-4);
  EXPECT_NEAR(v[0].position.y, 2.5f, 0.05f);
}

TEST_F(Particles, APausedGameHoldsTheEffect) {
  e->Emit(4);
  rt.time().timeScale = 0;
  // Four seconds of frames, four times the particles' life, pass without ageing them.
  Frames(200);
  EXPECT_EQ(e->particleCount(), 4);
  rt.time().timeScale = 1;
  Frames(51);
  EXPECT_EQ(e->particleCount(), 0);
}

}  // namespace
}  // namespace lf::platform
