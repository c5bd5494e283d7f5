/*
 * Owns the object tree and drives it frame by frame, delivering component hooks, timers and
 * subsystem callbacks. Refresh and RefreshTree bring each component's delivered state in line with
 * its flags and queue its Start. Changes that could upset a list being walked are put off: Destroy
 * and LoadScene act at the end of the frame, and stopped timers wait for a sweep. A scene is built
 * aside with hooks held back and then swapped in by Replace, so a failed build leaves the current
 * one in place. The component lists hold Refs, which read as null once their target is dead, until
 * Compact drops them.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace lf::platform {

namespace {
Runtime* current = nullptr;
std::string& contentRoot() {
  static std::string root = LF_CONTENT_DIR;
  return root;
}
// Scaled-time comparisons tolerate the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The first runtime becomes the current one; another built while it lives does not take its place.
Runtime::Runtime() {
  if (!current) current = this;
}

Runtime::~Runtime() {
  building_ = false;
  // Objects go first, while the services are still installed, so OnDisable and OnDestroy can reach
  // them. Coroutine frames follow, and the services themselves go last.
  for (auto& r : roots_) TearDown(*r);
  roots_.clear();
  for (auto& t : timers_)
    if (t.routine) t.routine.destroy();
  timers_.clear();
  subsystems_.clear();
  services_.clear();
  while (!owned_.empty()) owned_.pop_back();  // newest service first
  if (current == this) current = nullptr;
}

Runtime& Runtime::Current() { return *current; }
Runtime* Runtime::CurrentOrNull() { return current; }

void Runtime::SetContentRoot(std::string root) { contentRoot() = std::move(root); }
const std::string& Runtime::ContentRoot() { return contentRoot(); }

// ---- objects ----------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  if (parent) {
    // The parent must be set before ParentChanged and RefreshTree run, since RefreshTree takes the
    // new object's activity from it.
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    o->transform().ParentChanged();
    ++structureVersion_;
  } else {
    roots_.push_back(std::move(owned));
  }
  RefreshTree(*o);
  return o;
}

void Runtime::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands ownership to the caller, so dropping the result frees the object. Returns null when the
// object is not a root.
std::unique_ptr<GameObject> Runtime::ReleaseRoot(GameObject* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == object) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

void Runtime::Destroy(GameObject* object) {
  if (!object || !object->alive() || object->destroyQueued_) return;
  // The flag keeps a second Destroy from queueing the object twice. The queued Ref reads as null
  // if the object dies sooner, for instance along with its parent.
  object->destroyQueued_ = true;
  destroyObjects_.push_back(Ref<GameObject>(object));
}

void Runtime::Destroy(Component* component) {
  if (!component || !component->alive() || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent()) object = object->parent();
  // Replace looks at this flag on roots only, hence the climb to the topmost ancestor.
  object->persistent_ = true;
}

// "Player/Camera" splits at index 6: the root named "Player" is asked for "Camera". The first root
// with a matching name decides the result, even if a later namesake has the child.
GameObject* Runtime::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->name() == head)
      return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  return nullptr;
}

// ---- lifecycle --------------------------------------------------------------

void Runtime::ComponentAdded(Component& c) {
  components_.push_back(Ref<Component>(&c));
  ++componentsVersion_;
  ++structureVersion_;
  const unsigned hooks = c.frameHooks();
  if (hooks & kFixedUpdateHook) fixedUpdates_.push_back(Ref<Component>(&c));
  if (hooks & kUpdateHook) updates_.push_back(Ref<Component>(&c));
  if (hooks & kLateUpdateHook) lateUpdates_.push_back(Ref<Component>(&c));
  // During a build the hooks wait until Replace runs RefreshTree over the finished roots.
  if (!building_) Refresh(c);
}

void Runtime::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (!building_) Refresh(c);
}

// Awake comes once, when the object is first active, even if the component is disabled. OnEnable
// and OnDisable follow only when the wanted state differs from the delivered one. Each flag is set
// before its callback, so a callback that leads back here does not trigger the same hook again.
void Runtime::Refresh(Component& c) {
  if (!c.alive()) return;
  GameObject& o = *c.owner_;
  if (!o.activeInHierarchy_) {
    if (c.onEnableDelivered_) {
      c.onEnableDelivered_ = false;
      c.OnDisable();
    }
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Worked out after Awake, because Awake may have disabled the component or deactivated its
  // object.
  bool want = c.enabled_ && o.activeInHierarchy_ && c.alive();
  if (want && !c.onEnableDelivered_) {
    c.onEnableDelivered_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(Ref<Component>(&c));
    }
  } else if (!want && c.onEnableDelivered_) {
    c.onEnableDelivered_ = false;
    c.OnDisable();
  }
}

void Runtime::RefreshTree(GameObject& o) {
  // Roots of a scene being built stay inactive until the build succeeds.
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : !building_;
  bool now = parentActive && o.activeSelf_;
  // Components are told only when the effective state flips. An object is settled before its
  // children, which read their parent's new state.
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    Ref<GameObject> guard(&o);
    for (size_t i = 0; i < o.components_.size() && guard; ++i) Refresh(*o.components_[i]);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) RefreshTree(*o.children_[i]);
}

void Runtime::RunStarts() {
  // Starts may create objects whose Start must also run before their first update.
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    // Taking the queue out lets a Start queue more components for the next round. After 64 rounds
    // the rest stay queued for the next call, so Starts that keep creating objects cannot hang the
    // frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      // A component disabled before its Start is dropped here; with startQueued_ cleared, enabling
      // it again queues it anew.
      if (c->started_ || !c->onEnableDelivered_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// Components added meanwhile wait for the next frame (the list may grow,
// so it is read by index).
template <class Hook>
void Runtime::ForEachActive(const std::vector<Ref<Component>>& list, Hook hook) {
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].get();
    // Tested just before each call, so a component that an earlier hook in this pass disabled or
    // destroyed is skipped.
    if (c && c->started_ && c->onEnableDelivered_) hook(*c);
  }
}

// ---- frame ------------------------------------------------------------------

void Runtime::Frame(float realDeltaSeconds) {
  // A long stall counts as at most maximumDeltaTime, which limits the fixed steps it can cause;
  // realTime still takes the full length.
  float dt = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = time_.appPaused ? 0 : dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realDeltaTime = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;
  time_.realTime += time_.realDeltaTime;
  ++time_.frameCount;

  for (auto* s : subsystems_) s->BeginFrame(*this);
  mainThread_.Drain();
  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The tolerance lets a sum that rounding left just short still count as a step.
  while (step > 0 && fixedAccumulator_ + kTimeEpsilon >= step) {
    fixedAccumulator_ -= step;
    float frameDelta = time_.deltaTime;
    // Hooks and subsystems that read deltaTime during a fixed step see the step length; the
    // frame's own value is put back for Update.
    time_.deltaTime = step;
    time_.inFixedStep = true;
    ForEachActive(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
    for (auto* s : subsystems_) s->FixedStep(*this, step);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    // Objects created in this step get their Start before the next step or Update.
    RunStarts();
  }

  ForEachActive(updates_, [](Component& c) { c.Update(); });
  RunTimers();
  for (auto* s : subsystems_) s->AfterUpdate(*this, time_.deltaTime);
  for (auto* s : subsystems_) s->Animate(*this, time_.deltaTime);
  ForEachActive(lateUpdates_, [](Component& c) { c.LateUpdate(); });

  FlushDestroys();
  if (!pendingScene_.empty()) {
    // The name is moved out before loading, so a LoadScene call made by a hook during the load
    // stays pending for the next frame instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::string error;
    if (!LoadSceneNow(name, &error)) {
      sceneChangeError_ = "scene change to \"" + name + "\" failed: " + error;
      Log::Error("{}", sceneChangeError_);
    }
  }
  for (auto* s : subsystems_) s->EndFrame(*this);
}

// ---- destroy ----------------------------------------------------------------

void Runtime::TearDown(GameObject& o) {
  for (auto& c : o.components_) {
    if (!c->alive()) continue;
    if (c->onEnableDelivered_) {
      c->onEnableDelivered_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->MarkDead();
  }
  for (size_t i = 0; i < o.children_.size(); ++i) TearDown(*o.children_[i]);
  o.activeInHierarchy_ = false;
  o.MarkDead();
  // What holds on to objects until the structure changes (an animator's
  // bones) looks again, also from callbacks later in this teardown.
  ++structureVersion_;
}

void Runtime::DestroyNow(GameObject& o) {
  TearDown(o);
  ++structureVersion_;
  if (o.parent_) {
    auto& siblings = o.parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &o) {
        siblings.erase(it);
        break;
      }
  } else {
    ReleaseRoot(&o);  // the returned owner frees it here
  }
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.onEnableDelivered_) {
    c.onEnableDelivered_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  c.MarkDead();
  ++structureVersion_;
  auto& list = c.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // This frees the component; the runtime's own Refs to it read as null until Compact removes
      // them.
      list.erase(it);
      break;
    }
}

void Runtime::FlushDestroys() {
  // Only a destroy leaves holes in the component list to close.
  if (destroyComponents_.empty() && destroyObjects_.empty()) return;
  // OnDisable and OnDestroy may queue further destroys, which the next round handles; what is left
  // after 64 rounds waits for the next frame.
  for (int round = 0; round < 64 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(*c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    // If a parent and its child are both queued, the child may already be gone with the parent,
    // and its Ref then reads as null.
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(*o);
  }
  Compact();
}

void Runtime::Compact() {
  const auto dead = [](const Ref<Component>& r) { return !r; };
  // The versions move only if something was removed, so the matches kept by FindAll survive a call
  // that finds nothing dead.
  if (std::erase_if(components_, dead) > 0) {
    ++componentsVersion_;
    ++structureVersion_;
  }
  for (auto* list : {&fixedUpdates_, &updates_, &lateUpdates_}) std::erase_if(*list, dead);
}

// ---- timers -----------------------------------------------------------------

void Runtime::Invoke(Component& owner, std::string_view method, float delaySeconds) {
  // The name is checked now, so an unknown method is logged at the request and not when the delay
  // runs out.
  const ComponentType* type = ComponentRegistry::Find(owner.typeName());
  if (!type || type->methods.find(method) == type->methods.end()) {
    Log::Error("Invoke: {} has no operation \"{}\"", owner.typeName(), method);
    return;
  }
  Timer t{nextRoutineId_++, Ref<Component>(&owner), {}, std::string(method)};
  t.wakeAt = time_.time + delaySeconds;
  timers_.push_back(std::move(t));
}

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
  // From here the handle belongs to this function and then to the timer entry; the emptied Routine
  // no longer destroys the frame.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("{} on \"{}\": a routine cannot start while the object is inactive", owner.typeName(),
                 owner.gameObject().path());
    h.destroy();
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  // The entry is stored before the first resume so that StopRoutinesOf, called from the routine's
  // body, can find it. Only the local handle is used afterwards, as the body may start other
  // routines and make timers_ reallocate.
  timers_.push_back(Timer{id, Ref<Component>(&owner), h, {}});
  h.resume();  // runs up to its first wait, as a started routine does
  if (h.done()) StopRoutine(id);
  return id;
}

// Only marks the entry. Erasing it would shift the entries RunTimers is walking, and destroying
// the frame would break a routine that stops itself.
void Runtime::StopRoutine(RoutineId id) {
  for (auto& t : timers_)
    if (t.id == id) t.stopped = true;
}

void Runtime::StopRoutinesOf(const Component& owner) {
  // Delayed calls of the owner stay in place. The raw pointer also matches an owner already marked
  // dead, for which get() would return null.
  for (auto& t : timers_)
    if (t.routine && t.owner.raw() == &owner) t.stopped = true;
}

bool Runtime::RoutineRunning(RoutineId id) const {
  for (const auto& t : timers_)
    if (t.id == id) return !t.stopped && t.owner;
  return false;
}

double Runtime::NextTimerIn() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Timer& t : timers_) {
    if (t.stopped) continue;
    if (t.routine) {
      const auto& p = t.routine.promise();
      // WaitSeconds sets a wake frame too, so it also reports 0 until the frame after the wait
      // began.
      if (p.wakeFrame > 0 && time_.frameCount < p.wakeFrame) return 0;  // it waits for frames
      next = std::min(next, p.wakeAt - time_.time);
    } else {
      next = std::min(next, t.wakeAt - time_.time);
    }
  }
  return std::max(next, 0.0);
}

void Runtime::RunTimers() {
  // Entries added during the walk wait for the next pass. Entries are reached by index because a
  // resumed routine or called method may add timers and move the vector's storage.
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timers_[i].stopped) continue;
    Component* owner = timers_[i].owner.get();
    if (!owner) {
      timers_[i].stopped = true;
      continue;
    }
    if (timers_[i].routine) {
      if (!owner->gameObject().activeInHierarchy()) {
        timers_[i].stopped = true;  // routines end with their object's activity
        continue;
      }
      auto h = timers_[i].routine;
      auto& p = h.promise();
      if (time_.frameCount < p.wakeFrame || time_.time + kTimeEpsilon < p.wakeAt) continue;
      h.resume();
      if (h.done()) timers_[i].stopped = true;  // index still valid: entries are only appended
    } else {
      if (time_.time + kTimeEpsilon < timers_[i].wakeAt) continue;
      // Marked before the call, so the entry is spent whatever the method does; a method that
      // invokes itself again gets a new entry.
      timers_[i].stopped = true;
      std::string method = timers_[i].method;
      ComponentRegistry::Call(*owner, method);
    }
  }
  // Frames are destroyed after the walk, when no routine of this pass is still executing.
  for (auto& t : timers_)
    if (t.stopped && t.routine) {
      t.routine.destroy();
      t.routine = {};
    }
  std::erase_if(timers_, [](const Timer& t) { return t.stopped; });
}

// ---- scenes -----------------------------------------------------------------

void Runtime::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

// Runs a loader with building_ set, so the new objects gather in staged without lifecycle hooks.
// The flag must be cleared before Replace, whose RefreshTree would otherwise leave the new roots
// inactive.
template <class Load>
bool Runtime::Build(std::string_view name, std::string* error, Load load) {
  std::vector<std::unique_ptr<GameObject>> staged;
  std::string message;
  SceneLoader loader(*this);
  building_ = true;
  bool ok = load(loader, staged, message);
  building_ = false;
  return Replace(name, staged, ok, message, error);
}

bool Runtime::LoadSceneNow(std::string_view name, std::string* error) {
  return Build(name, error, [&](SceneLoader& loader, auto& staged, std::string& message) {
    return loader.LoadScene(name, staged, message);
  });
}

bool Runtime::LoadSceneText(std::string_view name, std::string_view text, std::string* error) {
  return Build(name, error, [&](SceneLoader& loader, auto& staged, std::string& message) {
    return loader.LoadText(text, std::string(name) + ".json", staged, message);
  });
}

// Swaps the built objects in for the current scene, or drops them and
// reports the problem.
bool Runtime::Replace(std::string_view name, std::vector<std::unique_ptr<GameObject>>& staged, bool ok,
                      const std::string& message, std::string* error) {
  if (!ok) {
    // Hooks were held back during the build, so the staged objects are dropped without OnDestroy;
    // Compact then removes the Refs their components left behind.
    staged.clear();
    Compact();
    if (error) *error = message;  // the caller reports it
    else Log::Error("{}", message);
    return false;
  }

  for (auto* s : subsystems_) s->SceneUnloading(*this);
  for (size_t i = 0; i < roots_.size();) {
    if (roots_[i]->persistent_) {
      ++i;
      continue;
    }
    TearDown(*roots_[i]);
    // Erasing moves the next root into slot i, so the index advances only past persistent roots.
    roots_.erase(roots_.begin() + long(i));
  }
  Compact();
  ++structureVersion_;
  sceneName_ = std::string(name);
  size_t first = roots_.size();
  for (auto& s : staged) roots_.push_back(std::move(s));
  // The staged roots are all in roots_ before the first is activated, so an Awake can already find
  // objects under the others.
  for (size_t i = first; i < roots_.size(); ++i) RefreshTree(*roots_[i]);
  for (auto* s : subsystems_) s->SceneLoaded(*this);
  return true;
}

}  // namespace lf::platform
