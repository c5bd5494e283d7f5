#pragma once
// A small CPU particle effect drawn as camera-facing soft discs: sparks,
// dust, puffs. Play() starts an emission of `duration` seconds (repeating
// when `looping`) with a steady rate and timed bursts; Stop() ends the
// emission and lets the live particles run out. Each particle flies from a
// ball of `shapeRadius` at `startSpeed` into a cone of `coneAngle` degrees
// around the object's up, falls with `gravity`, slows with `drag`, and
// blends its colour and size from start to end over its life. Time is game
// time: a paused game holds its effects still.
//
//   emitter->bursts = {{0, 24}};
//   emitter->Play();          // 24 particles at once, then nothing more
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

struct ParticleBurst {
  float time = 0;  // seconds into the emission
  int count = 0;
  void Reflect(Fields& f);
};

class ParticleEmitter : public Component {
  LF_COMPONENT(ParticleEmitter)
 public:
  bool playOnAwake = false;
  bool looping = false;
  float duration = 1;
  float rateOverTime = 0;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  float startLifetime = 1;
  float startSpeed = 1;
  float coneAngle = 30;  // half-angle around local up; 180 is every way
  float shapeRadius = 0;
  float gravity = 0;  // units per second squared, downwards
  float drag = 0;     // share of speed lost per second
  float startSize = 0.1f;
  float endSize = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  int maxParticles = 256;

  void Play();
  void Stop();
  void Clear();
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }

  // Advances emission and particles by `seconds` (the engine calls it each
  // frame with the frame time).
  void Simulate(float seconds);
  // Appends two triangles per particle, facing a camera whose right and up
  // directions are given.
  void AppendBillboards(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<BillboardVertex>& out) const;

  void Reflect(Fields& f) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };
  void EmitBursts(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float clock_ = 0;      // seconds into the current emission
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace lf::platform
