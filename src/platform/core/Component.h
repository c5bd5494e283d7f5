#pragma once
// Components: the behaviour attached to scene objects. The engine calls the
// lifecycle hooks; game classes override the ones they need.
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lf::platform {

class GameObject;
class Transform;
class Runtime;
class Collider;
class Fields;

// The per-frame hooks a component class overrides, so the runtime's loops
// visit only the components that have work in them.
// The animation pass's IK hook counts too: a crowd's animators call it on
// the components that have it only.
enum FrameHook : unsigned {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAnimatorIKHook = 8,
  kAllFrameHooks = 15
};

// Which of them a class overrides, from the classes that declare the hooks
// its names find: a hook still declared by Component is the empty one.
template <class Base, class Fixed, class Per, class Late, class IK>
constexpr unsigned FrameHooksDeclared() {
  using Empty = void (Base::*)();
  return (std::is_same_v<Fixed, Empty> ? 0u : kFixedUpdateHook) | (std::is_same_v<Per, Empty> ? 0u : kUpdateHook) |
         (std::is_same_v<Late, Empty> ? 0u : kLateUpdateHook) |
         (std::is_same_v<IK, void (Base::*)(int)> ? 0u : kAnimatorIKHook);
}

// Inside a component class: names the type for scene files and dumps, and
// tells the runtime which per-frame hooks it has. A subclass that does not
// name itself again answers "all", so its own hooks are never skipped.
#define LF_COMPONENT(T)                                                                                    \
 public:                                                                                                   \
  static constexpr const char* kTypeName = #T;                                                             \
  const char* typeName() const override { return kTypeName; }                                              \
  unsigned frameHooks() const override {                                                                   \
    if (typeid(*this) != typeid(T)) return ::lf::platform::kAllFrameHooks;                                 \
    return ::lf::platform::FrameHooksDeclared<::lf::platform::Component, decltype(&T::FixedUpdate),        \
                                              decltype(&T::Update), decltype(&T::LateUpdate),              \
                                              decltype(&T::OnAnimatorIK)>();                               \
  }

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  virtual const char* typeName() const = 0;
  // The FrameHook bits of the hooks this component's class overrides (all
  // of them unless the class says otherwise through LF_COMPONENT).
  virtual unsigned frameHooks() const { return kAllFrameHooks; }

  // The serialized fields of this component, in declared order.
  virtual void Reflect(Fields&) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Calls the registered operation `method` of this component after
  // `delaySeconds` of game time.
  void Invoke(std::string_view method, float delaySeconds);
  // Starts a timed routine owned by this component; it stops when the
  // component is destroyed or its object deactivated.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Called by the scene loader once this component's fields are read from
  // a file, before references between objects are resolved: the moment to
  // build child objects that references in the same scene may name.
  virtual void OnAfterDeserialize() {}

  // Called by services.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Runtime;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableDelivered_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

// Scripted behaviour; the distinction only reads better in game code.
class Behaviour : public Component {};

}  // namespace lf::platform

#include "platform/core/GameObject.h"

template <class T>
T* lf::platform::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
