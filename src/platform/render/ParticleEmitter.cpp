/*
 * Simulates particles on the CPU and turns them into camera-facing triangles. Update passes the
 * frame time to Simulate, which first ages and moves the live particles and then, while playing,
 * emits what bursts and rate owe for that stretch of the clock. Both go through Emit, which
 * enforces the particle limit. AppendBillboards reads the result without changing it.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(ParticleEmitter)

void ParticleBurst::Reflect(Fields& f) {
  LF_FIELD(f, time);
  LF_FIELD(f, count);
}

// The settings alone are listed; the clock, the carried fraction and the live particles are
// running state and stay out.
void ParticleEmitter::Reflect(Fields& f) {
  LF_FIELD(f, playOnAwake);
  LF_FIELD(f, looping);
  LF_FIELD(f, duration);
  LF_FIELD(f, rateOverTime);
  LF_FIELD(f, bursts);
  LF_FIELD(f, startLifetime);
  LF_FIELD(f, startSpeed);
  LF_FIELD(f, coneAngle);
  LF_FIELD(f, shapeRadius);
  LF_FIELD(f, gravity);
  LF_FIELD(f, drag);
  LF_FIELD(f, startSize);
  LF_FIELD(f, endSize);
  LF_FIELD(f, startColor);
  LF_FIELD(f, endColor);
  LF_FIELD(f, maxParticles);
}

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

// Restarts the emission from zero even if one is running; particles already in flight stay.
void ParticleEmitter::Play() {
  playing_ = true;
  clock_ = 0;
  rateCarry_ = 0;
  // Bursts at the very start come out now, not a frame late.
  EmitBursts(-1, 0);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Update() { Simulate(gameObject().runtime().time().deltaTime); }

void ParticleEmitter::Emit(int count) {
  Random& random = gameObject().runtime().random();
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  // Negative if maxParticles was lowered below the live count, and then the loop does not run.
  // Particles that find no room are dropped, not owed for later.
  const int room = std::max(maxParticles, 0) - int(particles_.size());
  for (int i = 0; i < std::min(count, room); ++i) {
    // A direction spread evenly over the cap of the cone around local up.
    const float cosTheta = 1 - random.Value() * (1 - std::cos(cone));
    // Rounding could push the difference just below zero, where the root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const Vec3 direction = rotation * local;
    // The cube root spreads starts evenly through the volume: a random 0.125 lands at half the
    // radius. The offset follows the flight direction, so starts lie inside the cone too.
    const Vec3 offset = shapeRadius > 0 ? rotation * (local * (shapeRadius * std::cbrt(random.Value()))) : Vec3(0);
    // The least lifetime keeps the division by it in AppendBillboards valid.
    particles_.push_back({origin + offset, direction * startSpeed, 0, std::max(startLifetime, 1e-3f)});
  }
}

// Takes bursts after `from` up to and including `to`, so adjoining stretches never fire one twice.
// A `from` of -1 lets bursts at 0 through.
void ParticleEmitter::EmitBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleEmitter::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age and move what is alive; the dead are swapped out, order does not matter.
  const float keep = std::max(0.0f, 1 - drag * seconds);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved in from the back has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * seconds;
    p.velocity *= keep;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (!playing_) return;
  // A duration of 0 would never use up the clock, and a looping emission would spin here forever.
  const float period = std::max(duration, 1e-3f);
  float from = clock_;
  clock_ += seconds;
  // One pass per round the step touches. With a duration of 1, a looping clock at 0.9 and a step
  // of 0.3 cover 0.9 to 1, then 0 to 0.2.
  while (true) {
    const float to = std::min(clock_, period);
    EmitBursts(from, to);
    rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
    // At 10 per second a step of 0.25 s owes 2.5: two come out and 0.5 is carried on, so low rates
    // still emit at high frame rates.
    const int due = int(rateCarry_);
    rateCarry_ -= float(due);
    Emit(due);
    if (clock_ < period) return;
    if (!looping) {
      playing_ = false;
      return;
    }
    // The next round, with its bursts at 0.
    clock_ -= period;
    from = 0;
    EmitBursts(-1, 0);
  }
}

void ParticleEmitter::AppendBillboards(const Vec3& cameraRight, const Vec3& cameraUp,
                                       std::vector<BillboardVertex>& out) const {
  out.reserve(out.size() + particles_.size() * 6);
  for (const Particle& p : particles_) {
    // Below 1, as Simulate removes a particle once its age reaches its lifetime.
    const float life = p.age / p.lifetime;
    const float half = 0.5f * Lerp(startSize, endSize, life);
    const Color colour = glm::mix(startColor, endColor, life);
    const Vec3 r = cameraRight * half, u = cameraUp * half;
    // Corners run counter-clockwise from the bottom left as the camera sees them, with v growing
    // downwards. The two triangles share the diagonal a-c.
    const BillboardVertex a{p.position - r - u, {0, 1}, colour}, b{p.position + r - u, {1, 1}, colour},
        c{p.position + r + u, {1, 0}, colour}, d{p.position - r + u, {0, 0}, colour};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

}  // namespace lf::platform
