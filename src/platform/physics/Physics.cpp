#include "platform/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoundsGrid.h"
#include "platform/physics/Collider.h"

namespace lf::platform {

namespace {

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 Glm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Longer rays than this are cut: Bullet needs finite end points.
constexpr float kMaxRayLength = 1e6f;
constexpr float kMinExtent = 1e-4f;

// One collider's presence in the world.
// What every pass over the bodies reads comes first, together.
struct Body {
  Collider* owner = nullptr;
  const Transform* transform = nullptr;  // the owner's, cached: checked before every query
  uint64_t serial = 0;  // the collider's object id: creation order
  ColliderShape desc;
  bool trigger = false;
  bool inWorld = false;
  uint32_t slot = 0;  // in Impl::bySlot and the bounds grid: kept for the body's life
  uint64_t stamp = 0;
  uint64_t changedAt = 0;  // Impl::epoch when it last moved or changed shape or kind
  Vec3 scale{-1, -1, -1};
  size_t index = 0;  // in Impl::bodies
  // Scaled dimensions, for the containment test of ray origins.
  Vec3 halfExtents{0, 0, 0};
  float radius = 0;
  float halfSegment = 0;
  int axis = 1;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
};

Body* BodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

bool OnLayers(const Body& b, unsigned mask) {
  int layer = b.owner->layer();
  if (layer < 0 || layer >= Layer::Count) layer = Layer::Default;
  return (mask & (1u << layer)) != 0;
}

// Whether `p` lies inside a convex body (meshes contain nothing).
bool Contains(const Body& b, const Vec3& p) {
  Vec3 local = Glm(b.object.getWorldTransform().invXform(Bt(p)));
  switch (b.desc.kind) {
    case ColliderShape::Kind::Box:
      return std::abs(local.x) <= b.halfExtents.x && std::abs(local.y) <= b.halfExtents.y &&
             std::abs(local.z) <= b.halfExtents.z;
    case ColliderShape::Kind::Sphere:
      return glm::length(local) <= b.radius;
    case ColliderShape::Kind::Capsule: {
      Vec3 onAxis(0, 0, 0);
      onAxis[b.axis] = std::clamp(local[b.axis], -b.halfSegment, b.halfSegment);
      return glm::length(local - onAxis) <= b.radius;
    }
    case ColliderShape::Kind::Mesh:
      return false;
  }
  return false;
}

// The collider on the other side of a contact reported for `probe`.
const btCollisionObject* Other(const btCollisionObject* probe, const btCollisionObjectWrapper* a,
                               const btCollisionObjectWrapper* b, bool* probeIsA) {
  *probeIsA = a->getCollisionObject() == probe;
  return *probeIsA ? b->getCollisionObject() : a->getCollisionObject();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, unsigned mask, bool triggers, Vec3 origin)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers), origin(origin) {
    // The GJK cast lands on curved surfaces within a tenth of a millimetre;
    // the default one is off by millimetres.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!b || !OnLayers(*b, mask) || (b->owner->isTrigger && !triggers)) return false;
    return !Contains(*b, origin);
  }
  unsigned mask;
  bool triggers;
  Vec3 origin;
};

// Contacts of a probe shape with the world, deepest per collider.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const btCollisionObject* probe, unsigned mask, bool triggers, const Collider* ignore,
                  uint64_t changedSince = 0)
      : probe(probe), mask(mask), triggers(triggers), ignore(ignore), changedSince(changedSince) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wants(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  bool Wants(const btCollisionObject* o) const {
    const Body* b = BodyOf(o);
    if (o == probe || !b || b->owner == ignore || !OnLayers(*b, mask)) return false;
    if (b->changedAt < changedSince) return false;
    return triggers || !b->owner->isTrigger;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() >= 0) return 0;  // touching is not overlapping
    bool probeIsA = false;
    Body* other = BodyOf(Other(probe, a, b, &probeIsA));
    // normalOnB points from B towards A: the way A leaves B.
    Vec3 n = Glm(cp.m_normalWorldOnB) * (probeIsA ? 1.0f : -1.0f);
    float depth = -cp.getDistance();
    auto it = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == other; });
    if (it == found.end()) found.emplace_back(other, Penetration{other->owner, n, depth});
    else if (depth > it->second.depth) it->second = Penetration{other->owner, n, depth};
    return 0;
  }
  // The colliders found, in the order of their bodies' addresses.
  void SortFound() {
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const btCollisionObject* probe;
  unsigned mask;
  bool triggers;
  const Collider* ignore;
  uint64_t changedSince;  // only bodies changed at or after this epoch
  std::vector<std::pair<Body*, Penetration>> found;  // the deepest contact with each
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const Collider* ignore, unsigned mask)
      : ClosestConvexResultCallback(from, to), ignore(ignore), mask(mask), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return b && b->owner != ignore && !b->owner->isTrigger && OnLayers(*b, mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) >= -1e-4f) {
      // Triangles are two-sided: met from behind, their normal is turned
      // round. A convex body the motion leaves blocks nothing.
      const Body* b = BodyOf(r.m_hitCollisionObject);
      if (b->desc.kind != ColliderShape::Kind::Mesh || n.dot(dir) <= 1e-4f) return m_closestHitFraction;
      n = -n;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_hitCollisionObject = r.m_hitCollisionObject;
    m_hitNormalWorld = n;
    m_hitPointWorld = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
  const Collider* ignore;
  unsigned mask;
  btVector3 dir;
};

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
  float cylinder = std::max(0.0f, height - 2 * radius);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

using PairKey = std::pair<uint64_t, uint64_t>;

struct Pair {
  Ref<Collider> trigger;
  Ref<Collider> other;
  // Valid while the pair is kept: leaving the world drops a body's pairs.
  const Body* triggerBody;
  const Body* otherBody;
};

// A pair by its key (the two serials, lower first); lists of them are kept
// in the order of their keys.
struct KeyedPair {
  PairKey key;
  Pair pair;
};

}  // namespace

struct Physics::Impl {
  // Every query walks the broadphase tree itself; nothing reads the pairs
  // the broadphase would otherwise gather each time a body moves.
  explicit Impl(Runtime& rt) : runtime(rt) { broadphase.m_deferedcollide = true; }
  ~Impl() {
    for (auto& b : bodies) {
      const_cast<Transform*>(b->transform)->UnwatchMoves();
      if (b->inWorld) world.removeCollisionObject(&b->object);
      b->owner->physics_ = nullptr;
      b->owner->body_ = nullptr;
    }
  }

  Runtime& runtime;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<KeyedPair> touching;  // trigger pairs overlapping after the last step, by key
  int batches = 0;                    // open Physics::Batch scopes
  uint64_t epoch = 1;                 // counts trigger passes
  // Transforms of colliders that moved since the last sync, filled by the
  // transforms themselves, and the bodies on each watched transform.
  std::vector<Transform*> moved;
  std::unordered_map<const Transform*, std::vector<Body*>> onTransform;
  // Bodies registered since the last full pass: their fields may still be
  // set in code after they came in, so every query checks them.
  std::vector<Body*> fresh;
  // Where the bodies in the world lie, for the trigger pass, by slot; and
  // the slots of bodies gone, for new ones.
  BoundsGrid grid;
  std::vector<Body*> bySlot;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> met;  // scratch of the trigger pass

  void BuildShape(Body& b, const ColliderShape& d, const Vec3& s);
  void SyncBody(Body& b);
  // Every body, shapes and fields included: once a frame and a step. Moves
  // are all in `moved`, so the bodies that did not move only have their
  // fields compared, without reading their transforms.
  void SyncAll() {
    SyncMoved();
    fresh.clear();
    // Bodies and their colliders lie all over memory: each is asked for a
    // few bodies ahead.
    constexpr size_t kAhead = 4;
    const size_t n = bodies.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 * kAhead < n) __builtin_prefetch(bodies[i + 2 * kAhead].get());
      if (i + kAhead < n) __builtin_prefetch(bodies[i + kAhead]->owner);
      SyncFields(*bodies[i]);
    }
  }
  // A field set in code (a shape's size, the trigger switch) since the
  // last pass.
  void SyncFields(Body& b) {
    if (b.trigger != b.owner->isTrigger || !(b.owner->shape() == b.desc)) SyncBody(b);
  }
  // What queries need: the bodies that moved, and the new ones.
  void SyncMoved() {
    if (batches > 0) return;
    for (size_t i = 0; i < moved.size(); ++i) {  // syncing reads transforms, never moves them
      Transform* t = moved[i];
      t->MoveHandled();
      if (auto it = onTransform.find(t); it != onTransform.end())
        for (Body* b : it->second) SyncBody(*b);
    }
    moved.clear();
    for (Body* b : fresh) SyncBody(*b);
  }
  void Forget(Body* b) {
    std::erase(fresh, b);
    auto it = onTransform.find(b->transform);
    if (it == onTransform.end()) return;
    std::erase(it->second, b);
    if (it->second.empty()) onTransform.erase(it);
  }
  // The grid follows the broadphase: a body's bounds as the world holds them.
  void Place(Body& b) {
    if (!b.inWorld) return grid.Remove(b.slot);
    const btBroadphaseProxy* proxy = b.object.getBroadphaseHandle();
    grid.Set(b.slot, Glm(proxy->m_aabbMin), Glm(proxy->m_aabbMax));
  }
  // Every body the probe (in the world or not) overlaps that the callback
  // wants, as a contact test of the whole world would find them; `min` and
  // `max` bound the probe.
  void Contacts(btCollisionObject& probe, const Vec3& min, const Vec3& max, ContactCallback& cb);
  // The pairs overlapping now, by key. Takes the pairs it keeps out of
  // `touching`, leaving their keys.
  void FindTriggerPairs(std::vector<KeyedPair>& out);
  static void Deliver(Collider& to, Collider& other);
};

void Physics::Impl::BuildShape(Body& b, const ColliderShape& d, const Vec3& s) {
  if (b.inWorld) {
    world.removeCollisionObject(&b.object);
    b.inWorld = false;
  }
  b.object.setCollisionShape(nullptr);
  b.shape.reset();
  b.meshArray.reset();
  b.desc = d;
  b.scale = s;

  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      b.halfExtents = glm::max(glm::abs(d.size) * 0.5f * s, Vec3(kMinExtent));
      b.shape = std::make_unique<btBoxShape>(Bt(b.halfExtents));
      break;
    }
    case ColliderShape::Kind::Sphere: {
      b.radius = std::max(std::abs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      b.shape = std::make_unique<btSphereShape>(b.radius);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      b.axis = std::clamp(d.axis, 0, 2);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != b.axis) across = std::max(across, s[i]);
      b.radius = std::max(std::abs(d.radius) * across, kMinExtent);
      float height = std::abs(d.height) * s[b.axis];
      b.halfSegment = std::max(0.0f, height - 2 * b.radius) * 0.5f;
      b.shape = MakeCapsule(b.radius, height, b.axis);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!d.vertices || !d.triangles || d.triangles->size() < 3) break;
      b.meshVertices.clear();
      for (const Vec3& v : *d.vertices) {
        Vec3 scaled = v * s;
        b.meshVertices.insert(b.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
      }
      b.meshIndices = *d.triangles;
      b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          int(b.meshIndices.size() / 3), b.meshIndices.data(), int(3 * sizeof(int)), int(d.vertices->size()),
          b.meshVertices.data(), int(3 * sizeof(btScalar)));
      b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
      break;
    }
  }
  if (!b.shape) return grid.Remove(b.slot);  // an empty mesh: nothing to collide with
  b.object.setCollisionShape(b.shape.get());
  world.addCollisionObject(&b.object);
  b.inWorld = true;
  Place(b);
}

void Physics::Impl::SyncBody(Body& b) {
  const Transform& t = *b.transform;
  ColliderShape d = b.owner->shape();
  bool shapeChanged = !(d == b.desc) || b.stamp == 0;
  if (b.trigger != b.owner->isTrigger) {
    b.trigger = b.owner->isTrigger;
    b.changedAt = epoch;
  }
  if (!shapeChanged && t.stamp() == b.stamp) return;
  Vec3 s = glm::abs(t.lossyScale());
  Quat rotation = d.upright ? Quat(1, 0, 0, 0) : t.rotation();
  b.object.setWorldTransform(btTransform(Bt(rotation), Bt(t.TransformPoint(d.center))));
  if (shapeChanged || s != b.scale) BuildShape(b, d, s);
  else if (b.inWorld) {
    world.updateSingleAabb(&b.object);
    Place(b);
  }
  b.stamp = t.stamp();
  b.changedAt = epoch;
}

// The shapes of two bodies whose bounds are apart cannot overlap, so only
// the bodies the grid finds near the probe are tested, each on its own:
// the same tests, with the same outcome, as a search of the whole world.
// (The bounds the world keeps reach past each shape, margin included, by
// the contact threshold: a little room for the shape tests' rounding.)
void Physics::Impl::Contacts(btCollisionObject& probe, const Vec3& min, const Vec3& max, ContactCallback& cb) {
  met.clear();
  grid.Query(min, max, met);
  for (uint32_t slot : met) {
    Body* other = bySlot[slot];
    if (other && other->inWorld && cb.Wants(&other->object)) world.contactPairTest(&probe, &other->object, cb);
  }
}

// Two colliders that have not moved since the last pass keep their state,
// so an unmoved trigger is only tested against what moved.
void Physics::Impl::FindTriggerPairs(std::vector<KeyedPair>& out) {
  auto changed = [&](const Body& b) { return b.changedAt >= epoch; };
  // Right after a full sync a body's own trigger flag is its collider's, and
  // reading it spares a look at every collider.
  const bool synced = batches == 0;
  for (auto& bp : bodies) {
    Body& t = *bp;
    if (!t.inWorld || !(synced ? t.trigger : t.owner->isTrigger)) continue;
    ContactCallback cb(&t.object, kAllLayers, true, t.owner, changed(t) ? 0 : epoch);
    const btBroadphaseProxy* proxy = t.object.getBroadphaseHandle();
    Contacts(t.object, Glm(proxy->m_aabbMin), Glm(proxy->m_aabbMax), cb);
    for (auto& [other, pen] : cb.found) {
      PairKey key = t.serial < other->serial ? PairKey{t.serial, other->serial} : PairKey{other->serial, t.serial};
      out.push_back({key, Pair{Ref<Collider>(t.owner), Ref<Collider>(other->owner), &t, other}});
    }
  }
  const auto found = out.end() - out.begin();
  for (KeyedPair& k : touching) {  // in key order already
    const Body& a = *k.pair.triggerBody;
    const Body& b = *k.pair.otherBody;
    if (!changed(a) && !changed(b) && a.inWorld && b.inWorld) out.push_back({k.key, std::move(k.pair)});
  }
  // Two triggers find each other twice: the first finding stands (both
  // steps keep the earlier of equal keys first).
  auto byKey = [](const KeyedPair& a, const KeyedPair& b) { return a.key < b.key; };
  std::stable_sort(out.begin(), out.begin() + found, byKey);
  std::inplace_merge(out.begin(), out.begin() + found, out.end(), byKey);
  out.erase(std::unique(out.begin(), out.end(), [](const KeyedPair& a, const KeyedPair& b) { return a.key == b.key; }),
            out.end());
  ++epoch;
}

void Physics::Impl::Deliver(Collider& to, Collider& other) {
  GameObject& o = to.gameObject();
  std::vector<Ref<Component>> targets;
  for (const auto& c : o.components()) targets.emplace_back(c.get());
  Ref<Collider> otherRef(&other);
  for (auto& r : targets) {
    if (!otherRef) return;
    Component* c = r.get();
    if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
  }
}

// ---- Physics ------------------------------------------------------------------

Physics::Physics(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
  for (Collider* c : runtime.FindAll<Collider>())
    if (c->isActiveAndEnabled() && !c->registered()) Register(*c);
}

Physics::~Physics() = default;

size_t Physics::colliderCount() const { return impl_->bodies.size(); }

void Physics::Register(Collider& collider) {
  if (collider.physics_) return;
  auto body = std::make_unique<Body>();
  body->owner = &collider;
  body->transform = &collider.transform();
  body->serial = collider.id();
  body->index = impl_->bodies.size();
  if (impl_->freeSlots.empty()) {
    body->slot = uint32_t(impl_->bySlot.size());
    impl_->bySlot.push_back(body.get());
  } else {
    body->slot = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
    impl_->bySlot[body->slot] = body.get();
  }
  body->object.setUserPointer(body.get());
  body->changedAt = impl_->epoch;
  collider.physics_ = this;
  collider.body_ = body.get();
  collider.transform().WatchMoves(&impl_->moved);
  impl_->onTransform[body->transform].push_back(body.get());
  impl_->fresh.push_back(body.get());
  impl_->bodies.push_back(std::move(body));
  impl_->SyncBody(*impl_->bodies.back());
}

void Physics::Unregister(Collider& collider) {
  auto* b = static_cast<Body*>(collider.body_);
  if (collider.physics_ != this || !b) return;
  if (b->inWorld) impl_->world.removeCollisionObject(&b->object);
  impl_->grid.Remove(b->slot);
  impl_->bySlot[b->slot] = nullptr;
  impl_->freeSlots.push_back(b->slot);
  impl_->Forget(b);
  collider.transform().UnwatchMoves();
  // Leaving the world ends every overlap: a later return is a new entry.
  std::erase_if(impl_->touching,
                [&](const KeyedPair& k) { return k.key.first == b->serial || k.key.second == b->serial; });
  auto& bodies = impl_->bodies;
  size_t i = b->index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  collider.physics_ = nullptr;
  collider.body_ = nullptr;
}

void Physics::Sync(Collider& collider) {
  if (auto* b = static_cast<Body*>(collider.body_); b && collider.physics_ == this) impl_->SyncBody(*b);
}

void Physics::SyncTransforms() { impl_->SyncAll(); }

Physics::Batch::Batch(Physics& physics) : physics_(physics) {
  physics_.impl_->SyncMoved();
  ++physics_.impl_->batches;
}

Physics::Batch::~Batch() { --physics_.impl_->batches; }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                      unsigned layerMask, bool hitTriggers) {
  float length = glm::length(direction);
  if (!(length > 1e-8f) || !(maxDistance > 0)) return false;
  impl_->SyncMoved();
  Vec3 dir = direction / length;
  float range = std::min(maxDistance, kMaxRayLength);
  btVector3 from = Bt(origin), to = Bt(origin + dir * range);
  RayCallback cb(from, to, layerMask, hitTriggers, origin);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    Vec3 n = Glm(cb.m_hitNormalWorld);
    if (glm::length(n) > 0) n = glm::normalize(n);
    if (glm::dot(n, dir) > 0) n = -n;
    hit->collider = BodyOf(cb.m_collisionObject)->owner;
    hit->point = Glm(cb.m_hitPointWorld);
    hit->normal = n;
    hit->distance = cb.m_closestHitFraction * range;
  }
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  if (!(radius > 0)) return out;
  impl_->SyncMoved();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  ContactCallback cb(&probe, layerMask, hitTriggers, nullptr);
  btVector3 lo, hi;
  sphere.getAabb(probe.getWorldTransform(), lo, hi);
  impl_->Contacts(probe, Glm(lo), Glm(hi), cb);
  cb.SortFound();
  std::vector<Body*> found;
  for (auto& [body, pen] : cb.found) found.push_back(body);
  std::sort(found.begin(), found.end(), [](Body* a, Body* b) { return a->serial < b->serial; });
  for (Body* b : found) out.push_back(b->owner);
  return out;
}

bool Physics::SweepCapsule(const Vec3& center, float radius, float height, const Vec3& direction, float distance,
                           SweepHit* hit, const Collider* ignore, unsigned layerMask) {
  float length = glm::length(direction);
  if (!(length > 1e-8f) || !(distance > 0) || !(radius > 0)) return false;
  impl_->SyncMoved();
  Vec3 dir = direction / length;
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  btVector3 from = Bt(center), to = Bt(center + dir * distance);
  SweepCallback cb(from, to, ignore, layerMask);
  impl_->world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->collider = BodyOf(cb.m_hitCollisionObject)->owner;
    hit->point = Glm(cb.m_hitPointWorld);
    hit->normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * distance;
  }
  return true;
}

std::vector<Penetration> Physics::CapsulePenetrations(const Vec3& center, float radius, float height,
                                                      const Collider* ignore, unsigned layerMask) {
  std::vector<Penetration> out;
  if (!(radius > 0)) return out;
  impl_->SyncMoved();
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  ContactCallback cb(&probe, layerMask, false, ignore);
  impl_->world.contactTest(&probe, cb);
  cb.SortFound();
  for (auto& [body, pen] : cb.found) out.push_back(pen);
  std::sort(out.begin(), out.end(), [](const Penetration& a, const Penetration& b) { return a.depth > b.depth; });
  return out;
}

void Physics::CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles, unsigned layerMask) {
  if (impl_->batches == 0) impl_->SyncAll();
  std::vector<const Body*> solid;
  for (auto& b : impl_->bodies)
    if (b->inWorld && !b->owner->isTrigger && OnLayers(*b, layerMask) &&
        (b->desc.kind == ColliderShape::Kind::Box || b->desc.kind == ColliderShape::Kind::Mesh))
      solid.push_back(b.get());
  std::sort(solid.begin(), solid.end(), [](const Body* a, const Body* b) { return a->serial < b->serial; });
  for (const Body* b : solid) {
    const btTransform& pose = b->object.getWorldTransform();
    const int base = int(vertices.size());
    if (b->desc.kind == ColliderShape::Kind::Box) {
      const Vec3 h = b->halfExtents;
      for (int i = 0; i < 8; ++i)
        vertices.push_back(Glm(pose(btVector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z))));
      // Wound to face outwards (corner bits: x 1, y 2, z 4).
      static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
      for (int k : kFaces) triangles.push_back(base + k);
    } else {
      for (size_t i = 0; i + 2 < b->meshVertices.size(); i += 3)
        vertices.push_back(Glm(pose(btVector3(b->meshVertices[i], b->meshVertices[i + 1], b->meshVertices[i + 2]))));
      for (int k : b->meshIndices) triangles.push_back(base + k);
    }
  }
}

void Physics::BeginFrame(Runtime&) {
  if (impl_->batches == 0) impl_->SyncAll();
}

void Physics::FixedStep(Runtime&, float) {
  if (impl_->batches == 0) impl_->SyncAll();
  std::vector<KeyedPair> now;
  now.reserve(impl_->touching.size() + 16);
  impl_->FindTriggerPairs(now);
  // The pairs that were not overlapping after the last step, in key order.
  std::vector<Pair> entered;
  auto before = impl_->touching.begin(), end = impl_->touching.end();
  for (const KeyedPair& k : now) {
    while (before != end && before->key < k.key) ++before;
    if (before == end || k.key < before->key) entered.push_back(k.pair);
  }
  impl_->touching = std::move(now);
  // Callbacks may switch colliders off or destroy them; each delivery
  // checks that both are still there.
  for (auto& p : entered) {
    if (!p.trigger || !p.other) continue;
    Impl::Deliver(*p.trigger, *p.other);
    if (!p.trigger || !p.other) continue;
    Impl::Deliver(*p.other, *p.trigger);
  }
}

}  // namespace lf::platform
