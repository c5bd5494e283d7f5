#pragma once
// The engine: owns the scene objects, runs the frame, keeps time, timers,
// the random generator and the installed services. There is one current
// runtime, reached through Runtime::Current().
//
// A frame, in order: input -> fixed steps (FixedUpdate, physics step and
// trigger callbacks, while the scaled-time accumulator holds a step) ->
// Update -> timed routines and delayed calls -> after-update services (the
// navigation crowd) -> animation and IK ->
// LateUpdate -> end-of-frame destroys and scene change -> render.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace lf::platform {

class Component;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }

  // Services, one per type, in installation order.
  template <class S>
  S& Install(std::unique_ptr<S> service) {
    S& ref = *service;
    services_[std::type_index(typeid(S))] = service.get();
    if constexpr (std::is_base_of_v<Subsystem, S>) subsystems_.push_back(service.get());
    owned_.push_back(std::shared_ptr<void>(std::move(service)));
    return ref;
  }
  template <class S>
  S* Get() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // ---- objects -------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Deferred to the end of the frame; the object reads as live until then.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and everything under it) across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // By path from the roots ("Player/Camera"); null when absent.
  GameObject* Find(std::string_view path) const;
  // Every live component that is a T, in creation order (for services and
  // tools). Services ask every frame, so the matches of each type are kept
  // until a component is added or removed.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    FindAll(out);
    return out;
  }
  // The same into the caller's vector (cleared first), which keeps its
  // memory from frame to frame.
  template <class T>
  void FindAll(std::vector<T*>& out) const {
    TypeMatches& m = findCache_[std::type_index(typeid(T))];
    if (m.version != componentsVersion_) {
      m.version = componentsVersion_;
      m.found.clear();
      for (const auto& r : components_)
        if (auto* c = r.get())
          if (auto* t = dynamic_cast<T*>(c)) m.found.emplace_back(r, t);
    }
    out.clear();
    out.reserve(m.found.size());
    for (const auto& [ref, t] : m.found)
      if (ref) out.push_back(static_cast<T*>(t));
  }

  // ---- frame ---------------------------------------------------------------
  void Frame(float realDeltaSeconds);
  // Hands a step to the main thread from any thread; it runs at the start
  // of the next frame, after the services have read their input.
  void Post(std::function<void()> step) { mainThread_.Post(std::move(step)); }
  MainThreadQueue& mainThread() { return mainThread_; }

  // ---- scenes --------------------------------------------------------------
  // Loads content/scenes/<name>.json now, replacing the current scene. On a
  // bad file nothing changes and `error` names the file and JSON path.
  bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
  // The same from scene text, e.g. a test fixture kept outside content/.
  bool LoadSceneText(std::string_view name, std::string_view text, std::string* error = nullptr);
  // Loads at the end of the current frame.
  void LoadScene(std::string_view name);
  const std::string& activeSceneName() const { return sceneName_; }
  // Why the last scene change asked for with LoadScene could not be made
  // ("" while none failed); the scene then stays as it was.
  const std::string& sceneChangeError() const { return sceneChangeError_; }
  static void SetContentRoot(std::string root);
  static const std::string& ContentRoot();

  // ---- timers --------------------------------------------------------------
  void Invoke(Component& owner, std::string_view method, float delaySeconds);
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  // Game seconds until the next delayed call or routine goes on: 0 when
  // one is due or goes on every frame, infinity when none waits.
  double NextTimerIn() const;
  bool RoutineRunning(RoutineId id) const;
  // The routine being resumed (used by the awaiters).
  Routine::Handle* resumingRoutine() { return resuming_; }

  // ---- used by GameObject / Component --------------------------------------
  void ComponentAdded(Component& c);
  void SetEnabled(Component& c, bool enabled);
  void RefreshTree(GameObject& object);
  void AdoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
  // While a scene is being built, lifecycle hooks are held back.
  bool building() const { return building_; }
  // Moves whenever the shape of the object tree changes: an object
  // re-parented, a component added or removed, a scene swapped. Caches of
  // what lies above an object (its canvas, its parent's layout) hold while
  // it stays the same.
  uint64_t structureVersion() const { return structureVersion_; }
  void StructureChanged() { ++structureVersion_; }

 private:
  friend class SceneLoader;
  void Refresh(Component& c);
  void DisableTree(GameObject& o);
  void RunStarts();
  void RunTimers();
  void FlushDestroys();
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);
  void TearDown(GameObject& o);
  void Compact();
  template <class Load>
  bool Build(std::string_view name, std::string* error, Load load);
  bool Replace(std::string_view name, std::vector<std::unique_ptr<GameObject>>& staged, bool ok,
               const std::string& message, std::string* error);
  template <class Hook>
  void ForEachActive(const std::vector<Ref<Component>>& list, Hook hook);

  Time time_;
  Random random_;
  MainThreadQueue mainThread_;
  double fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<Component>> components_;
  uint64_t componentsVersion_ = 1;  // moves whenever components_ changes
  uint64_t structureVersion_ = 1;
  // The components whose class overrides each per-frame hook, in creation
  // order: most components (layout, meshes, colliders) have none.
  std::vector<Ref<Component>> fixedUpdates_, updates_, lateUpdates_;
  struct TypeMatches {
    uint64_t version = 0;
    std::vector<std::pair<Ref<Component>, void*>> found;
  };
  mutable std::unordered_map<std::type_index, TypeMatches> findCache_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::string sceneName_;
  std::string pendingScene_;
  std::string sceneChangeError_;
  bool building_ = false;

  struct Timer {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle routine;  // null for a delayed call
    std::string method;
    double wakeAt = 0;
    long wakeFrame = 0;
    bool stopped = false;
  };
  std::vector<Timer> timers_;
  RoutineId nextRoutineId_ = 1;
  Routine::Handle* resuming_ = nullptr;

  std::unordered_map<std::type_index, void*> services_;
  std::vector<Subsystem*> subsystems_;
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace lf::platform
