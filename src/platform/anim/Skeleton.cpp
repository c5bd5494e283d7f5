#include "platform/anim/Skeleton.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

namespace {

// Translation, rotation and scale in one matrix, as glm's translate *
// mat4_cast * scale builds it, without the two full products.
Mat4 Compose(const Vec3& p, const Quat& q, const Vec3& s) {
  Mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1);
  return m;
}

// a * b for matrices whose last row is 0 0 0 1, as every bone's is.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
  m[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return m;
}

}  // namespace

Skeleton::Skeleton(GameObject& root, const std::vector<GameObject*>& bones, const std::vector<int>& parents)
    : runtime_(&root.runtime()), root_(&root), rootRaw_(&root) {
  const size_t n = bones.size();
  bones_.resize(n);
  objects_.reserve(n);
  model_.resize(n, Mat4(1));
  modelRotation_.resize(n, Quat(1, 0, 0, 0));
  builtComponents_.resize(n);
  boneChildren_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = bones[i];
    objects_.emplace_back(o);
    Bone& b = bones_[i];
    b.parent = i < parents.size() && parents[i] >= 0 && size_t(parents[i]) < i ? parents[i] : -1;
    if (b.parent >= 0) ++boneChildren_[size_t(b.parent)];
    builtComponents_[i] = o ? o->components().size() : 0;
    b.places = o != nullptr;
    if (o) {
      const Transform& t = o->transform();
      b.position = t.localPosition();
      b.rotation = t.localRotation();
      b.scale = t.localScale();
    }
  }
  MarkInScene();
}

void Skeleton::SetEveryBoneInScene(bool every) {
  every_ = every;
  MarkInScene();
}

int Skeleton::IndexOf(const GameObject* object) const {
  if (!object) return -1;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].raw() == object) return int(i);
  return -1;
}

bool Skeleton::Places(int i) const {
  Check();
  return i >= 0 && size_t(i) < bones_.size() && bones_[size_t(i)].places;
}

void Skeleton::SetLocalPosition(int i, const Vec3& p) {
  Bone& b = bones_[size_t(i)];
  b.position = p;
  b.driven = b.stale = true;
  Changed(b);
}

void Skeleton::SetLocalRotation(int i, const Quat& q) {
  Bone& b = bones_[size_t(i)];
  b.rotation = q;
  b.driven = b.stale = true;
  Changed(b);
}

void Skeleton::SetLocalScale(int i, const Vec3& s) {
  Bone& b = bones_[size_t(i)];
  b.scale = s;
  b.driven = b.stale = true;
  Changed(b);
}

void Skeleton::Ensure(int i) const {
  // The way up to the top bone, walked back down parent first.
  std::array<int, 64> chain;
  size_t n = 0;
  for (int k = i; k >= 0 && n < chain.size(); k = bones_[size_t(k)].parent) chain[n++] = k;
  if (n == chain.size() && bones_[size_t(chain[n - 1])].parent >= 0) Ensure(bones_[size_t(chain[n - 1])].parent);
  while (n > 0) {
    const int k = chain[--n];
    Bone& b = bones_[size_t(k)];
    // What no track drives stands where its transform says.
    if (!b.driven && b.places) {
      const Transform& t = objects_[size_t(k)].raw()->transform();
      if (t.localPosition() != b.position || t.localRotation() != b.rotation || t.localScale() != b.scale) {
        b.position = t.localPosition();
        b.rotation = t.localRotation();
        b.scale = t.localScale();
        Changed(b);
      }
    }
    const uint64_t above = b.parent >= 0 ? bones_[size_t(b.parent)].composedAt : 0;
    if (b.composedAt > b.changedAt && b.composedAt > above) continue;
    const Mat4 local = platform::Compose(b.position, b.rotation, b.scale);
    if (b.parent < 0) {
      model_[size_t(k)] = local;
      modelRotation_[size_t(k)] = b.rotation;
    } else {
      model_[size_t(k)] = AffineProduct(model_[size_t(b.parent)], local);
      modelRotation_[size_t(k)] = modelRotation_[size_t(b.parent)] * b.rotation;
    }
    b.composedAt = ++count_;
  }
}

const Mat4& Skeleton::ModelMatrix(int i) const {
  Ensure(i);
  return model_[size_t(i)];
}

const Quat& Skeleton::ModelRotation(int i) const {
  Ensure(i);
  return modelRotation_[size_t(i)];
}

Vec3 Skeleton::WorldPosition(int i) const { return Vec3(rootRaw_->transform().localToWorld() * ModelMatrix(i)[3]); }

Quat Skeleton::WorldRotation(int i) const { return rootRaw_->transform().rotation() * ModelRotation(i); }

void Skeleton::SetWorldRotation(int i, const Quat& world) {
  const int parent = bones_[size_t(i)].parent;
  const Quat above = parent < 0 ? rootRaw_->transform().rotation() : WorldRotation(parent);
  SetLocalRotation(i, glm::inverse(above) * world);
}

void Skeleton::Check() const {
  // Nothing dies, is added or moves under another parent without the
  // structure version moving.
  if (gone_ || checkedAt_ == runtime_->structureVersion()) return;
  checkedAt_ = runtime_->structureVersion();
  if (!root_.get()) {
    gone_ = true;
    for (Bone& b : bones_) b.places = false;
    return;
  }
  bool readsChanged = false;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    GameObject* o = objects_[i].get();
    const GameObject* above = b.parent < 0 ? rootRaw_ : objects_[size_t(b.parent)].raw();
    b.places = o && o->parent() == above && (b.parent < 0 || bones_[size_t(b.parent)].places);
    // A component or an object added to a bone reads its placement.
    const bool reads =
        b.places && (o->components().size() != builtComponents_[i] || o->childCount() != boneChildren_[i]);
    readsChanged = readsChanged || reads != b.reads;
    b.reads = reads;
  }
  if (readsChanged) MarkInScene();
}

void Skeleton::MarkInScene() const {
  for (Bone& b : bones_) b.inScene = every_ || b.kept || b.reads;
  // Children come after their parents: going backwards reaches every bone
  // above a kept one.
  for (size_t i = bones_.size(); i-- > 0;)
    if (bones_[i].inScene && bones_[i].parent >= 0) bones_[size_t(bones_[i].parent)].inScene = true;
}

void Skeleton::Write(Bone& b, GameObject& object) {
  b.stale = false;
  Transform& t = object.transform();
  // Most bones only turn: what did not change is not set again.
  if (t.localPosition() != b.position) t.SetLocalPosition(b.position);
  if (t.localRotation() != b.rotation) t.SetLocalRotation(b.rotation);
  if (t.localScale() != b.scale) t.SetLocalScale(b.scale);
}

void Skeleton::WriteScene() {
  Check();
  if (gone_) return;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    if (b.stale && b.inScene && b.places) Write(b, *objects_[i].raw());
  }
}

void Skeleton::Prefetch() const {
  if (gone_) return;
  // A crowd's bones lie all over memory: asking for all of them at once
  // lets the waits overlap instead of queueing one behind the other.
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].inScene && bones_[i].places) __builtin_prefetch(&objects_[i].raw()->transform(), 1);
}

void Skeleton::KeepInScene(int i) {
  if (i < 0 || size_t(i) >= bones_.size()) return;
  Check();
  if (bones_[size_t(i)].kept) return;
  bones_[size_t(i)].kept = true;
  MarkInScene();
  WriteScene();
}

bool Skeleton::WorldMatrixOf(int index, Mat4& out) const {
  if (!Places(index)) return false;
  out = rootRaw_->transform().localToWorld() * ModelMatrix(index);
  return true;
}

}  // namespace lf::platform
