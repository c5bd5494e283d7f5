#include "platform/anim/Skeleton.h"

#include <array>
#include <new>
#include <type_traits>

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
  // The runs' places in the block, each on its own alignment.
  size_t bytes = 0;
  auto place = [&](auto& run) {
    using T = std::remove_reference_t<decltype(run[0])>;
    bytes = (bytes + alignof(T) - 1) / alignof(T) * alignof(T);
    run.at = reinterpret_cast<T*>(bytes);
    run.n = n;
    bytes += n * sizeof(T);
  };
  place(flags_);
  place(parents_);
  place(changedAt_);
  place(composedAt_);
  place(sureAt_);
  place(pose_);
  place(modelRotation_);
  place(model_);
  place(raw_);
  blockBytes_ = bytes;
  block_.reset(new std::max_align_t[(bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1]);
  std::byte* base = reinterpret_cast<std::byte*>(block_.get());
  auto fill = [&](auto& run, const auto& value) {
    using T = std::remove_reference_t<decltype(run[0])>;
    run.at = reinterpret_cast<T*>(base + reinterpret_cast<size_t>(run.at));
    for (size_t i = 0; i < n; ++i) new (run.at + i) T(value);
  };
  fill(flags_, static_cast<unsigned char>(0));
  fill(parents_, -1);
  fill(changedAt_, uint64_t(0));
  fill(composedAt_, uint64_t(0));
  fill(sureAt_, uint64_t(0));
  fill(pose_, Local{});
  fill(modelRotation_, Quat(1, 0, 0, 0));
  fill(model_, Mat4(1));
  fill(raw_, static_cast<GameObject*>(nullptr));
  for (size_t i = 0; i < n; ++i) raw_[i] = bones[i];
  objects_.reserve(n);
  builtComponents_.resize(n);
  boneChildren_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = bones[i];
    objects_.emplace_back(o);
    const int parent = i < parents.size() && parents[i] >= 0 && size_t(parents[i]) < i ? parents[i] : -1;
    parents_[i] = parent;
    if (parent >= 0) ++boneChildren_[size_t(parent)];
    builtComponents_[i] = o ? o->components().size() : 0;
    Set(i, kPlaces, o != nullptr && (parent < 0 || Is(size_t(parent), kPlaces)));
    if (o) {
      const Transform& t = o->transform();
      pose_[i] = {t.localPosition(), t.localRotation(), t.localScale()};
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
  for (size_t i = 0; i < raw_.size(); ++i)
    if (raw_[i] == object) return int(i);
  return -1;
}

bool Skeleton::Places(int i) const {
  Check();
  return i >= 0 && size_t(i) < flags_.size() && Is(size_t(i), kPlaces);
}

void Skeleton::SetLocalPosition(int i, const Vec3& p) {
  pose_[size_t(i)].position = p;
  Posed(size_t(i));
}

void Skeleton::SetLocalRotation(int i, const Quat& q) {
  pose_[size_t(i)].rotation = q;
  Posed(size_t(i));
}

void Skeleton::SetLocalScale(int i, const Vec3& s) {
  pose_[size_t(i)].scale = s;
  Posed(size_t(i));
}

void Skeleton::Ensure(int i) const {
  if (sureAt_[size_t(i)] == changes_) return;
  // The way up to the top bone, walked back down parent first.
  std::array<int, 64> chain;
  size_t n = 0;
  for (int k = i; k >= 0 && n < chain.size(); k = parents_[size_t(k)]) chain[n++] = k;
  if (n == chain.size() && parents_[size_t(chain[n - 1])] >= 0) Ensure(parents_[size_t(chain[n - 1])]);
  bool read = false;  // a bone on the way down was read from its transform
  while (n > 0) {
    const size_t k = size_t(chain[--n]);
    Local& l = pose_[k];
    // What no track drives stands where its transform says.
    if ((flags_[k] & (kDriven | kPlaces)) == kPlaces) {
      read = true;
      const Transform& t = raw_[k]->transform();
      if (t.localPosition() != l.position || t.localRotation() != l.rotation || t.localScale() != l.scale) {
        l = {t.localPosition(), t.localRotation(), t.localScale()};
        changedAt_[k] = ++count_;
        ++changes_;
      }
    }
    const int parent = parents_[k];
    const uint64_t above = parent >= 0 ? composedAt_[size_t(parent)] : 0;
    if (composedAt_[k] <= changedAt_[k] || composedAt_[k] <= above) {
      const Mat4 local = platform::Compose(l.position, l.rotation, l.scale);
      if (parent < 0) {
        model_[k] = local;
        modelRotation_[k] = l.rotation;
      } else {
        model_[k] = AffineProduct(model_[size_t(parent)], local);
        modelRotation_[k] = modelRotation_[size_t(parent)] * l.rotation;
      }
      composedAt_[k] = ++count_;
    }
    // A transform can change without a word: what stands below one is looked at again.
    if (!read) sureAt_[k] = changes_;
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

void Skeleton::WorldPose(int i, Vec3& position, Quat& rotation) const {
  Ensure(i);
  const Transform& root = rootRaw_->transform();
  position = Vec3(root.localToWorld() * model_[size_t(i)][3]);
  rotation = root.rotation() * modelRotation_[size_t(i)];
}

const Transform& Skeleton::rootTransform() const { return rootRaw_->transform(); }

void Skeleton::SetWorldRotation(int i, const Quat& world) {
  const int parent = parents_[size_t(i)];
  const Quat above = parent < 0 ? rootRaw_->transform().rotation() : WorldRotation(parent);
  SetLocalRotation(i, glm::inverse(above) * world);
}

void Skeleton::Check() const {
  // Nothing dies, is added or moves under another parent without the
  // structure version moving.
  if (gone_ || checkedAt_ == runtime_->structureVersion()) return;
  checkedAt_ = runtime_->structureVersion();
  ++changes_;  // bones placed again are read from their transforms again
  if (!root_.get()) {
    gone_ = true;
    for (size_t i = 0; i < flags_.size(); ++i) Set(i, kPlaces, false);
    return;
  }
  bool readsChanged = false;
  for (size_t i = 0; i < flags_.size(); ++i) {
    GameObject* o = objects_[i].get();
    const int parent = parents_[i];
    const GameObject* above = parent < 0 ? rootRaw_ : raw_[size_t(parent)];
    const bool places = o && o->parent() == above && (parent < 0 || Is(size_t(parent), kPlaces));
    Set(i, kPlaces, places);
    // A component or an object added to a bone reads its placement.
    const bool reads =
        places && (o->components().size() != builtComponents_[i] || o->childCount() != boneChildren_[i]);
    readsChanged = readsChanged || reads != Is(i, kReads);
    Set(i, kReads, reads);
  }
  if (readsChanged) MarkInScene();
}

void Skeleton::MarkInScene() const {
  for (size_t i = 0; i < flags_.size(); ++i) Set(i, kInScene, every_ || Is(i, kKept) || Is(i, kReads));
  // Children come after their parents: going backwards reaches every bone
  // above a kept one.
  for (size_t i = flags_.size(); i-- > 0;)
    if (Is(i, kInScene) && parents_[i] >= 0) Set(size_t(parents_[i]), kInScene, true);
}

void Skeleton::Write(size_t i) {
  Set(i, kStale, false);
  Transform& t = raw_[i]->transform();
  const Local& l = pose_[i];
  // Most bones only turn: what did not change is not set again.
  if (t.localPosition() != l.position) t.SetLocalPosition(l.position);
  if (t.localRotation() != l.rotation) t.SetLocalRotation(l.rotation);
  if (t.localScale() != l.scale) t.SetLocalScale(l.scale);
}

void Skeleton::WriteScene() {
  constexpr unsigned char kWritten = kStale | kInScene | kPlaces;
  Check();
  if (gone_) return;
  for (size_t i = 0; i < flags_.size(); ++i)
    if ((flags_[i] & kWritten) == kWritten) Write(i);
}

void Skeleton::Prefetch() const {
  if (gone_) return;
  // A crowd's bones lie all over memory: asking for all of them at once
  // lets the waits overlap instead of queueing one behind the other.
  for (size_t i = 0; i < flags_.size(); ++i)
    if ((flags_[i] & (kInScene | kPlaces)) == (kInScene | kPlaces)) __builtin_prefetch(&raw_[i]->transform(), 1);
}

namespace {

void PrefetchRange(const void* from, const void* to) {
  for (const char* p = static_cast<const char*>(from); p < static_cast<const char*>(to); p += 64) __builtin_prefetch(p);
}

}  // namespace

void Skeleton::PrefetchPose() const {
  // The flags, parents, stamps and locals lie first in the block; the model
  // values only the bones read are asked for where they are read.
  PrefetchRange(block_.get(), pose_.data() + pose_.size());
  PrefetchRange(raw_.data(), raw_.data() + raw_.size());
}

void Skeleton::KeepInScene(int i) {
  if (i < 0 || size_t(i) >= flags_.size()) return;
  Check();
  if (Is(size_t(i), kKept)) return;
  Set(size_t(i), kKept, true);
  MarkInScene();
  WriteScene();
}

bool Skeleton::WorldMatrixOf(int index, Mat4& out) const {
  if (!Places(index)) return false;
  out = rootRaw_->transform().localToWorld() * ModelMatrix(index);
  return true;
}

}  // namespace lf::platform
