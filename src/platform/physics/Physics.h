#pragma once
// The collision world of a runtime: colliders, trigger volumes, ray casts,
// sphere overlaps and the shape sweeps of the character capsule. Install one
// per runtime:
//
//   auto& physics = runtime.Install(std::make_unique<Physics>(runtime));
//   RaycastHit hit;
//   if (physics.Raycast(eye, forward, 3.0f, &hit)) Use(hit.collider->attachedObject());
//
// Colliders follow their scene objects. A query first moves the colliders
// whose objects moved since the last query (the transforms report
// themselves), so its cost does not grow with the colliders that stand
// still. Shapes and trigger switches changed in code are picked up at the
// start of every frame and fixed step (and by SyncTransforms); a collider
// that came in since then is checked at every query, so fields set just
// after adding it count at once. Trigger entries are found after FixedUpdate in every fixed step
// and delivered to the enabled components of both objects involved, once
// per entry: a pair must separate (or one collider be switched off or its
// object deactivated) before it can enter again.
//
// Queries never see a convex collider that contains the ray's origin (the
// eye of a character inside its own capsule), nor, unless asked, triggers.
#include <memory>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/physics/PhysicsTypes.h"

namespace lf::platform {

class Runtime;

class Physics final : public Subsystem {
 public:
  // Adopts the colliders already live in `runtime`.
  explicit Physics(Runtime& runtime);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The first collider along the ray within maxDistance, on a layer of
  // layerMask. `direction` need not be normalised; a zero one hits nothing.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
               unsigned layerMask = kDefaultRaycastLayers, bool hitTriggers = kQueriesHitTriggers);
  // Every collider overlapping the ball, in the order the colliders were created.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, unsigned layerMask = kAllLayers,
                                       bool hitTriggers = kQueriesHitTriggers);
  // Sweeps an upright capsule (height with caps) from `center` along
  // `direction` (normalised here) up to `distance`. Surfaces that the motion
  // leaves or slides along are not hits; triggers never are.
  bool SweepCapsule(const Vec3& center, float radius, float height, const Vec3& direction, float distance,
                    SweepHit* hit, const Collider* ignore = nullptr, unsigned layerMask = kAllLayers);
  // Solid colliders that an upright capsule at `center` overlaps.
  std::vector<Penetration> CapsulePenetrations(const Vec3& center, float radius, float height,
                                               const Collider* ignore = nullptr, unsigned layerMask = kAllLayers);

  // World-space triangles of the solid box and mesh colliders on the
  // layers of layerMask, in the order the colliders were created (for
  // building a navigation mesh). Balls and capsules are left out: they are
  // characters and props, not architecture.
  void CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                        unsigned layerMask = kAllLayers);

  // Brings every collider up to date with its object and its fields now.
  void SyncTransforms();
  // While one is alive, queries skip even the update of what moved: for a
  // run of queries between which nothing else moves (a character's move).
  // The batch updates once as it begins.
  class Batch {
   public:
    explicit Batch(Physics& physics);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Physics& physics_;
  };
  size_t colliderCount() const;

  void BeginFrame(Runtime& runtime) override;
  void FixedStep(Runtime& runtime, float stepSeconds) override;

  // Called by colliders as they come and go.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // Moves or rebuilds one collider's body now.
  void Sync(Collider& collider);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf::platform
