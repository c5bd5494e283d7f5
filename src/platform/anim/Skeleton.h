#pragma once
// A character's bones posed in flat arrays: each bone's local position,
// rotation and scale, and its matrix relative to the skeleton's root object
// (the object the model was built on). The animator writes its tracks and
// limb solves here. Moving the root moves every bone without touching one
// of them: a bone's world matrix is the root's times its own, composed
// where it is read. The matrices themselves are worked out when they are
// asked for (by a limb solve, or when the part is drawn), parent first, and
// only again after something at or above the bone changed.
//
// The bones are also scene objects. Their transforms follow the pose only
// where something reads them ("kept in the scene"): every bone when
// `SetEveryBoneInScene(true)` (the default); otherwise a bone that carries
// a component or an object the model did not give it, a bone kept by code
// (an IK target, a solved limb) or by name, and every bone above one of
// those. A bone no track drives takes its local placement from its
// transform, so code that moves such a bone (a grip pinned to a ride pose)
// moves its pose too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/PoseSource.h"
#include "platform/core/Ref.h"

namespace lf::platform {

class GameObject;
class Runtime;
class Transform;

class Skeleton : public PoseSource {
 public:
  // `bones` in an order where every parent comes before its children;
  // `parents` the index of each one's parent bone, -1 under `root`.
  Skeleton(GameObject& root, const std::vector<GameObject*>& bones, const std::vector<int>& parents);

  // Every bone's transform follows the pose, or only those read.
  void SetEveryBoneInScene(bool every);
  bool everyBoneInScene() const { return every_; }

  int boneCount() const { return int(flags_.size()); }
  // The bone made for `object`, or -1.
  int IndexOf(const GameObject* object) const;
  // Whether the pose still places bone `i`: alive and where the model put it.
  bool Places(int i) const;

  // Pose writes; they make the bone one the pose drives.
  void SetLocalPosition(int i, const Vec3& p);
  void SetLocalRotation(int i, const Quat& q);
  void SetLocalScale(int i, const Vec3& s);
  const Vec3& localPosition(int i) const { return pose_[size_t(i)].position; }
  const Quat& localRotation(int i) const { return pose_[size_t(i)].rotation; }
  const Vec3& localScale(int i) const { return pose_[size_t(i)].scale; }

  // Relative to the root object. Bone `i` must be one the pose places.
  const Mat4& ModelMatrix(int i) const;
  const Quat& ModelRotation(int i) const;
  // In the world: the root's placement composed with the bone's.
  Vec3 WorldPosition(int i) const;
  Quat WorldRotation(int i) const;
  // Both at once, worked out once.
  void WorldPose(int i, Vec3& position, Quat& rotation) const;
  // Turns bone `i` to a world rotation.
  void SetWorldRotation(int i, const Quat& world);
  int parentOf(int i) const { return parents_[size_t(i)]; }
  // The object the bones are placed relative to.
  const Transform& rootTransform() const;

  // Writes the bones that changed and are kept in the scene into their
  // transforms, parents first.
  void WriteScene();
  // Asks the memory for the bone transforms the next writes touch.
  void Prefetch() const;
  // Asks the memory for the skeleton's own arrays, ahead of a pose.
  void PrefetchPose() const;

  // Keeps bone `i` and the bones above it in the scene from now on, and
  // writes them at once, so their transforms can be read straight away.
  void KeepInScene(int i);
  bool keptInScene(int i) const { return flags_[size_t(i)] & kInScene; }

  bool WorldMatrixOf(int index, Mat4& out) const override;

 private:
  struct Local {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  enum Flag : unsigned char {
    kDriven = 1,    // the pose owns its local values
    kStale = 2,     // changed since its transform was last written
    kKept = 4,      // kept in the scene by code or by name
    kReads = 8,     // carries something the model did not give it
    kInScene = 16,  // written into its transform
    kPlaces = 32,   // alive and under the bone the model put it under
  };
  bool Is(size_t i, unsigned char f) const { return flags_[i] & f; }
  void Set(size_t i, unsigned char f, bool on) const {
    flags_[i] = on ? (flags_[i] | f) : (flags_[i] & ~f);
  }
  // Looks at the bones again after the scene's structure moved.
  void Check() const;
  void MarkInScene() const;
  void Write(size_t i);
  // Brings bone `i`'s model values up to date, its parents' first.
  void Ensure(int i) const;
  void Posed(size_t i) {
    flags_[i] |= kDriven | kStale;
    changedAt_[i] = ++count_;
    ++changes_;
  }

  Runtime* runtime_;
  Ref<GameObject> root_;
  GameObject* rootRaw_;
  mutable bool gone_ = false;  // the root was destroyed: nothing is placed any more
  // One run per kind of value, so that a pass reads only what it needs
  // (flags and parents for the passes over every bone, locals for the
  // pose), and all the runs in one block, so a crowd's skeletons do not
  // scatter over memory.
  template <class T>
  struct Run {
    T* at = nullptr;
    size_t n = 0;
    T& operator[](size_t i) const { return at[i]; }
    size_t size() const { return n; }
    T* data() const { return at; }
  };
  std::unique_ptr<std::max_align_t[]> block_;
  size_t blockBytes_ = 0;
  Run<unsigned char> flags_;
  Run<int> parents_;
  Run<uint64_t> changedAt_;   // the skeleton's count at the last local change
  Run<uint64_t> composedAt_;  // and when the model values were last worked out
  // The number of changes made when the bone's model values were last found
  // up to date with nothing above it read from a transform: while no change
  // is made, they need no looking at.
  Run<uint64_t> sureAt_;
  Run<Local> pose_;
  Run<Quat> modelRotation_;
  Run<Mat4> model_;
  Run<GameObject*> raw_;  // the bones' objects, read while they are known alive
  std::vector<Ref<GameObject>> objects_;  // the same, to find out whether they are
  std::vector<size_t> builtComponents_;   // components each bone was built with
  std::vector<size_t> boneChildren_;      // children of each that are bones
  mutable uint64_t count_ = 0;
  mutable uint64_t changes_ = 1;  // local changes made, counted from 1
  mutable uint64_t checkedAt_ = 0;
  bool every_ = true;
};

}  // namespace lf::platform
