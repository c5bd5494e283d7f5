/*
 * Plays clips through a state machine and writes the sampled values to components, skeleton bones
 * or transforms. The lists named by strings (states, transitions, parameters, clips) are compiled
 * into flat arrays of indices; Compiled() rebuilds these when a list's version has moved, so a
 * reference into them holds only until the next rebuild. Advance is the frame's path: measure
 * motion, try transitions, move the time on, fire events, apply the pose, try transitions again.
 * IK works on top of that pose: BeginIKPass clears the weights, goals are then set from outside,
 * and ApplyIK turns the limbs. Targets found for tracks and limbs are cached against the runtime's
 * structure version.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Animator)

namespace {

// Being local to the function, the map is built on first use, so a fallback can be registered
// while other files' statics are still being set up. std::less<> lets Apply search by string_view
// without building a string.
std::map<std::string, Animator::PropertyFallback, std::less<>>& Fallbacks() {
  static std::map<std::string, Animator::PropertyFallback, std::less<>> fallbacks;
  return fallbacks;
}

constexpr std::string_view kAny = "any";

}  // namespace

// Done once per track when the machine is compiled, so that playing switches on a number. A name
// that lands in Other is still needed later: "color" and "opacity" both become Other and are told
// apart by their text.
AnimatedProperty AnimatedPropertyOf(std::string_view name) {
  if (name == "position") return AnimatedProperty::Position;
  if (name == "scale") return AnimatedProperty::Scale;
  if (name == "rotation") return AnimatedProperty::Rotation;
  if (name == "quaternion") return AnimatedProperty::Quaternion;
  if (name == "active") return AnimatedProperty::Active;
  return AnimatedProperty::Other;
}

namespace {

// A jump faster than this between frames is a placement, not a stride.
constexpr float kTeleportSpeed = 30;
// Gaits play at no less and no more than these fractions of their pace.
constexpr float kSlowestGait = 0.3f, kFastestGait = 2.5f;

// Components are asked in their order on the object and the first that takes the value ends the
// search, so two that accept the same property never both get it.
bool ApplyToComponents(GameObject& target, std::string_view property, const Vec4& v) {
  for (const auto& c : target.components()) {
    if (!c->alive()) continue;
    if (auto* p = dynamic_cast<AnimatedProperties*>(c.get()); p && p->SetAnimated(property, v)) return true;
  }
  return false;
}

// Tells only that some component may take values, not which properties. Apply keeps the answer so
// that bones without such a component skip the casts on each track.
bool HasAnimatedProperties(const GameObject& target) {
  for (const auto& c : target.components())
    if (c->alive() && dynamic_cast<AnimatedProperties*>(c.get())) return true;
  return false;
}

// The pose between two sampled values: rotations turn the short way.
Vec4 Blend(AnimatedProperty property, Vec4 from, const Vec4& to, float w) {
  if (property == AnimatedProperty::Quaternion) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A quaternion of almost no length has no direction to blend, so the other one is used whole.
    if (lf < 1e-8f || lt < 1e-8f) return lt < 1e-8f ? from : to;
    from /= lf;
    // q and -q are the same rotation. Halfway from (0, 0, 0, 1) to (0, 0, 0, -1) would be a zero
    // quaternion without the flip; with it the rotation stays put. The result is not of unit
    // length: ApplyToTransform and ApplyToBone normalise it.
    if (glm::dot(from, to) < 0) from = -from;
    return from + (to / lt - from) * w;
  }
  // Blending the angles themselves would go wrong across a full turn: halfway from 350 to 10
  // degrees would be 180, while slerp gives 0.
  if (property == AnimatedProperty::Rotation)
    return Vec4(EulerFromQuat(glm::slerp(QuatFromEuler(Vec3(from)), QuatFromEuler(Vec3(to)), w)), 0);
  return from + (to - from) * w;
}

// False comes back for Other alone, which sends Apply on to the registered fallbacks.
bool ApplyToTransform(GameObject& target, AnimatedProperty property, const Vec4& v) {
  Transform& t = target.transform();
  switch (property) {
    case AnimatedProperty::Position: t.SetLocalPosition(Vec3(v)); return true;
    case AnimatedProperty::Scale: t.SetLocalScale(Vec3(v.x, v.y, v.z == 0 ? 1 : v.z)); return true;  // flat UI keys leave z out
    case AnimatedProperty::Rotation: t.SetLocalEulerAngles(Vec3(v)); return true;
    case AnimatedProperty::Quaternion: {
      // x, y, z, w; keys blend linearly and are normalised here.
      const float l = glm::length(v);
      // A zero quaternion leaves the rotation as it was, yet counts as taken, so nothing further
      // is tried or reported. Quat takes w first, while keys hold it last.
      if (l > 1e-8f) t.SetLocalRotation(Quat(v.w / l, v.x / l, v.y / l, v.z / l));
      return true;
    }
    case AnimatedProperty::Active: target.SetActive(v.x > 0.5f); return true;
    case AnimatedProperty::Other: break;
  }
  return false;
}

// The same values as ApplyToTransform, into a skeleton's pose.
bool ApplyToBone(Skeleton& s, int bone, AnimatedProperty property, const Vec4& v) {
  // A bone has no active flag of its own, so Active gives false here and Apply goes on to the
  // object's transform, where SetActive is called.
  switch (property) {
    case AnimatedProperty::Position: s.SetLocalPosition(bone, Vec3(v)); return true;
    case AnimatedProperty::Scale: s.SetLocalScale(bone, Vec3(v.x, v.y, v.z == 0 ? 1 : v.z)); return true;
    case AnimatedProperty::Rotation: s.SetLocalRotation(bone, QuatFromEuler(Vec3(v))); return true;
    case AnimatedProperty::Quaternion: {
      const float l = glm::length(v);
      if (l > 1e-8f) s.SetLocalRotation(bone, Quat(v.w / l, v.x / l, v.y / l, v.z / l));
      return true;
    }
    case AnimatedProperty::Active:
    case AnimatedProperty::Other: break;
  }
  return false;
}

}  // namespace

void Animator::Reflect(Fields& f) {
  LF_FIELD(f, defaultState);
  LF_FIELD(f, states);
  LF_FIELD(f, parameters);
  LF_FIELD(f, transitions);
  LF_FIELD(f, clips);
  LF_FIELD(f, unscaledTime);
  LF_FIELD(f, speed);
  LF_FIELD(f, ikPass);
  LF_FIELD(f, matchMotion);
  LF_FIELD(f, leftHandBone);
  LF_FIELD(f, rightHandBone);
  LF_FIELD(f, leftFootBone);
  LF_FIELD(f, rightFootBone);
}

void Animator::Methods(MethodTable<Animator>& m) {
  m.add("Play", &Animator::PlayNamed);
  m.add("SetTrigger", &Animator::SetTriggerNamed);
  m.add("ResetTrigger", &Animator::ResetTriggerNamed);
}

// One maker per property: registering a second for the same name replaces the first.
void Animator::SetPropertyFallback(std::string_view property, PropertyFallback make) {
  Fallbacks()[std::string(property)] = std::move(make);
}

// values_ and valueNames_ run parallel to the parameter list. The type test means a trigger starts
// unset, even if its defaultValue is true.
void Animator::Awake() {
  values_.clear();
  valueNames_.clear();
  for (const auto& p : parameters.view()) {
    values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    valueNames_.push_back(p.name);
  }
}

void Animator::OnEnable() {
  // Distance covered while switched off must not be read as one frame's stride, so the next
  // measurement only notes the position.
  hasLastPosition_ = false;
  // Like the common engines: an animator switched on starts over in its default state.
  const int start = defaultState.empty() ? (states.empty() ? -1 : 0) : IndexOfState(defaultState);
  // An empty state list is accepted silently; a default state that is named but missing is
  // reported. Either way nothing is entered here.
  if (start < 0) {
    if (!defaultState.empty()) ReportOnce("state", defaultState);
    return;
  }
  Enter(start);
}

// Keyed by kind and name, as in "clip:Run", because many callers run each frame and would
// otherwise flood the log with the same line.
void Animator::ReportOnce(std::string_view what, std::string_view name) const {
  const std::string key = std::string(what) + ":" + std::string(name);
  if (!reported_.insert(key).second) return;
  Log::Error("Animator on \"{}\": no {} \"{}\"", gameObject().path(), what, name);
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const auto& s : states.view())
    if (s.name == name) return &s;
  return nullptr;
}

// The index comes from the element's address within the list. When names repeat, the first state
// of that name is the one found; -1 means none.
int Animator::IndexOfState(std::string_view name) const {
  const AnimatorState* s = FindState(name);
  return s ? int(s - states.view().data()) : -1;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : clips.view())
    if (c.name == name) return &c;
  return nullptr;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const auto& p : parameters.view())
    if (p.name == name) return &p;
  return nullptr;
}

// The parameter must be an element of this animator's own list, as its address gives the index.
// The reference is good only until the values are rebuilt.
unsigned char& Animator::ValueAt(const AnimatorParameter& p) {
  Compiled();  // keeps the values in step with the parameters
  return values_[size_t(&p - parameters.view().data())];
}

// ---- compiling the lists -------------------------------------------------------

Animator::Machine& Animator::Compiled() const {
  Machine& m = machine_;
  // `built` is also cleared by AddSkeleton and AddSharedClips, whose changes move none of these
  // four versions.
  if (!m.built || m.statesAt != states.version() || m.transitionsAt != transitions.version() ||
      m.parametersAt != parameters.version() || m.clipsAt != clips.version())
    // The compiled form is a cache of the lists: making it changes nothing they say.
    const_cast<Animator*>(this)->Compile();
  return m;
}

// Turns the lists into ranges: a state holds a start and a count into the shared moves, clipParts
// and bindings arrays. Names that lead nowhere become -1 and are reported when playing meets them,
// not here.
void Animator::Compile() {
  Machine& m = machine_;
  const auto& stateList = states.view();
  const auto& transitionList = transitions.view();
  const auto& parameterList = parameters.view();
  ++compiledCount_;

  // Values follow their parameters by name: one added starts at its default.
  if (!m.built || m.parametersAt != parameters.version() || values_.size() != parameterList.size()) {
    // New vectors are filled while the old ones are still read, since parameters may have changed
    // places. A renamed parameter matches no old name and goes back to its default.
    std::vector<unsigned char> values;
    std::vector<std::string> names;
    for (const auto& p : parameterList) {
      unsigned char v = p.type == AnimatorParameterType::Bool && p.defaultValue;
      for (size_t k = 0; k < valueNames_.size() && k < values_.size(); ++k)
        if (valueNames_[k] == p.name) {
          v = values_[k];
          break;
        }
      values.push_back(v);
      names.push_back(p.name);
    }
    values_ = std::move(values);
    valueNames_ = std::move(names);
  }

  // Throws away the bindings with the targets they had found, so each track looks up its object
  // and bone afresh.
  m = Machine{};
  m.statesAt = states.version();
  m.transitionsAt = transitions.version();
  m.parametersAt = parameters.version();
  m.clipsAt = clips.version();
  m.built = true;

  auto parameterIndex = [&](std::string_view name) {
    for (size_t i = 0; i < parameterList.size(); ++i)
      if (parameterList[i].name == name) return int(i);
    return -1;
  };
  for (size_t i = 0; i < transitionList.size(); ++i) {
    const AnimatorTransition& t = transitionList[i];
    TransitionCode code;
    code.source = int(i);
    code.to = IndexOfState(t.to);
    code.conditions = int(m.conditions.size());
    code.conditionCount = int(t.conditions.size());
    // A transition without conditions waits for its state's clip to end.
    code.waits = t.hasExitTime || t.conditions.empty();
    // Measured in plays of the clip: 0.75 on a state of 2 s waits until 1.5 s, and the 1 used
    // without an exit time means one whole play. A transition with conditions and no exit time
    // does not wait at all.
    code.exitAt = t.hasExitTime ? t.exitTime : 1;
    code.duration = t.duration;
    for (size_t k = 0; k < t.conditions.size(); ++k) {
      const int p = parameterIndex(t.conditions[k].parameter);
      m.conditions.push_back(ConditionCode{p, int(k), t.conditions[k].value,
                              p >= 0 && parameterList[size_t(p)].type == AnimatorParameterType::Trigger});
    }
    m.transitions.push_back(code);
  }

  m.states.resize(stateList.size());
  for (size_t i = 0; i < stateList.size(); ++i) {
    const AnimatorState& state = stateList[i];
    StateCode& s = m.states[i];
    // For a state whose name repeats, this is the first of that name, which Enter goes to instead.
    s.first = IndexOfState(state.name);
    s.speed = state.speed;
    s.moveSpeed = state.moveSpeed;
    s.loop = state.loop;
    s.namesClip = !state.clip.empty();
    // "any" transitions first, then the state's own, each in the list's order.
    s.moves = int(m.moves.size());
    // Example: transitions 0 "any" to B and 1 from A to B, states A and B. A gets moves 0 and 1; B
    // gets none, as "any" to itself is left out; the "any" list after the loop adds 0. So moves is
    // [0, 1, 0], with A at 0 (2 moves), B at 2 (none) and anyMoves 2.
    for (int pass = 0; pass < 2; ++pass)
      for (const TransitionCode& t : m.transitions) {
        const AnimatorTransition& source = transitionList[size_t(t.source)];
        const bool fromAny = source.from == kAny;
        if ((pass == 0) != fromAny) continue;
        if (!fromAny && source.from != state.name) continue;
        // Without this, an "any" transition whose conditions stay true would restart its own
        // target state again and again.
        if (fromAny && source.to == state.name && !source.canTransitionToSelf) continue;
        m.moves.push_back(int(&t - m.transitions.data()));
      }
    s.moveCount = int(m.moves.size()) - s.moves;
    // The clips it plays: every shared clip of its clip's name, then its own.
    s.clips = int(m.clipParts.size());
    constexpr int kMostClips = 4;
    auto add = [&](const AnimationClip* c) {
      if (s.clipCount == kMostClips) return;
      m.clipParts.push_back(c);
      ++s.clipCount;
      // The longest clip sets the state's length: clips of 0.5 and 0.8 s make 0.8, and the shorter
      // one holds its last keys until the end. Clips past the limit add neither tracks nor length.
      s.duration = std::max(s.duration, c->Duration());
    };
    if (s.namesClip) {
      for (const auto& shared : shared_)
        for (const AnimationClip& c : *shared)
          if (c.name == state.clip) add(&c);
      // Kept apart because FireEvents reads events from this clip alone; shared clips give tracks
      // and length.
      s.own = FindClip(state.clip);
      if (s.own) add(s.own);
    }
    s.bindings = int(m.bindings.size());
    for (int p = 0; p < s.clipCount; ++p)
      for (const AnimationTrack& track : m.clipParts[size_t(s.clips + p)]->tracks) {
        // An empty track samples as zero and would, for instance, move its object to the origin.
        if (track.keys.empty()) continue;
        Binding b;
        b.track = &track;
        b.property = AnimatedPropertyOf(track.property);
        m.bindings.push_back(b);
        // Must stay at the same index as its binding: TargetOf and Apply go from one to the other
        // by position.
        m.lives.emplace_back();
      }
    s.bindingCount = int(m.bindings.size()) - s.bindings;
  }
  m.anyMoves = int(m.moves.size());
  for (const TransitionCode& t : m.transitions)
    if (transitionList[size_t(t.source)].from == kAny) m.moves.push_back(int(&t - m.transitions.data()));
  m.anyMoveCount = int(m.moves.size()) - m.anyMoves;

  // Indices may have shifted or gone, so both are found again from the names, which are what
  // lasts. With -1 for the fading state its clock runs on, but nothing of it is blended.
  currentIndex_ = IndexOfState(current_);
  fade_.index = fade_.active ? IndexOfState(fade_.state) : -1;
}

// ---- playing -------------------------------------------------------------------

void Animator::Play(std::string_view state, bool restart) {
  const int s = IndexOfState(state);
  if (s < 0) {
    ReportOnce("state", state);
    return;
  }
  // Lets a caller ask for the same state each frame without sending it back to its start.
  if (!restart && entered_ && current_ == state) return;
  Enter(s);
}

// Unlike Play, this also enters a state that is already playing: it starts from 0 while its old
// time fades out beneath it.
void Animator::CrossFade(std::string_view state, float seconds) {
  const int s = IndexOfState(state);
  if (s < 0) {
    ReportOnce("state", state);
    return;
  }
  Enter(s, seconds);
}

void Animator::SetBool(std::string_view name, bool value) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Bool) {
    ReportOnce("bool parameter", name);
    return;
  }
  ValueAt(*p) = value;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Bool) {
    ReportOnce("bool parameter", name);
    return false;
  }
  return const_cast<Animator*>(this)->ValueAt(*p);
}

// The trigger stays set until a transition with it among its conditions is taken, ResetTrigger
// clears it or Awake starts over. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Trigger) {
    ReportOnce("trigger parameter", name);
    return;
  }
  ValueAt(*p) = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Trigger) {
    ReportOnce("trigger parameter", name);
    return;
  }
  ValueAt(*p) = false;
}

// An unknown name is simply not set; unlike SetTrigger, nothing is reported.
bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && const_cast<Animator*>(this)->ValueAt(*p);
}

// Not wrapped for loops: 3 s into a state of 2 s gives 1.5, so an exit time of 2 waits for two
// plays. A state without length counts as finished once entered, so a transition waiting for its
// end leaves at once.
float Animator::normalizedTime() const {
  const Machine& m = Compiled();
  const float d = currentIndex_ >= 0 ? m.states[size_t(currentIndex_)].duration : 0;
  if (d <= 0) return entered_ ? 1 : 0;
  return time_ / d;
}

void Animator::AddSkeleton(std::shared_ptr<Skeleton> skeleton) {
  if (!skeleton) return;
  for (const auto& s : skeletons_)
    if (s == skeleton) return;
  skeletons_.push_back(std::move(skeleton));
  // Targets found before it came are found again, now as its bones.
  machine_.built = false;
  ikBonesAt_ = {};
}

Animator::PosedNode Animator::FindPosed(const GameObject& node) const {
  // Hands ask for their targets every frame: the last two answers are kept
  // while the scene's structure stays.
  const uint64_t version = gameObject().runtime().structureVersion();
  for (const PosedNode& p : posedNodes_)
    if (p.node == &node && p.at == version) return p;
  PosedNode found{&node, nullptr, -1, version};
  for (const auto& s : skeletons_)
    if (const int bone = s->IndexOf(&node); bone >= 0) {
      found.skeleton = s.get();
      found.bone = bone;
      break;
    }
  // The slots are overwritten in turn, so the answer replaced is the one stored longest ago.
  posedNodes_[nextPosed_] = found;
  nextPosed_ = (nextPosed_ + 1) % posedNodes_.size();
  return found;
}

// On false the position and rotation are left untouched; the node is then no bone, or one its
// skeleton no longer places.
bool Animator::PoseOf(const GameObject& node, Vec3& position, Quat& rotation) const {
  const PosedNode p = FindPosed(node);
  if (!p.skeleton || !p.skeleton->Places(p.bone)) return false;
  p.skeleton->WorldPose(p.bone, position, rotation);
  return true;
}

void Animator::KeepInScene(GameObject& node) {
  if (const PosedNode p = FindPosed(node); p.skeleton) p.skeleton->KeepInScene(p.bone);
}

// Holding the shared pointer keeps the clips alive, which the compiled clip and track pointers
// rely on.
void Animator::AddSharedClips(std::shared_ptr<const std::vector<AnimationClip>> shared) {
  if (!shared) return;
  shared_.push_back(std::move(shared));
  machine_.built = false;
}

// Same order as in Compile, shared clips before the animator's own, but without its limit on their
// number. The pointers are borrowed from the lists.
std::vector<const AnimationClip*> Animator::ClipsNamed(std::string_view name) const {
  std::vector<const AnimationClip*> out;
  for (const auto& set : shared_)
    for (const AnimationClip& c : *set)
      if (c.name == name) out.push_back(&c);
  if (const AnimationClip* own = FindClip(name)) out.push_back(own);
  return out;
}

// All conditions must hold, and then the exit time if the transition waits. It reads machine_
// directly because `t` lies inside it, so the caller must have called Compiled() first. An unknown
// parameter makes the transition fail for good and is reported.
bool Animator::Holds(const TransitionCode& t) const {
  const Machine& m = machine_;
  for (int k = 0; k < t.conditionCount; ++k) {
    const ConditionCode& c = m.conditions[size_t(t.conditions + k)];
    if (c.parameter < 0) {
      ReportOnce("parameter", transitions.view()[size_t(t.source)].conditions[size_t(c.source)].parameter);
      return false;
    }
    if (bool(values_[size_t(c.parameter)]) != c.value) return false;
  }
  return !t.waits || normalizedTime() >= t.exitAt;
}

// Clears only the triggers of the transition being taken; others stay set for later. Left set, a
// trigger could carry the animator a second step in the same frame, as Advance tries transitions
// twice.
void Animator::ConsumeTriggers(const TransitionCode& t) {
  const Machine& m = machine_;
  for (int k = 0; k < t.conditionCount; ++k)
    if (const ConditionCode& c = m.conditions[size_t(t.conditions + k)]; c.trigger) values_[size_t(c.parameter)] = 0;
}

bool Animator::TryTransitions() {
  if (!entered_) return false;
  const Machine& m = Compiled();
  // A current state since taken from the list still leaves by the "any" transitions.
  const bool known = currentIndex_ >= 0;
  const int from = known ? m.states[size_t(currentIndex_)].moves : m.anyMoves;
  const int count = known ? m.states[size_t(currentIndex_)].moveCount : m.anyMoveCount;
  // The first transition that holds wins, so the order made in Compile is the priority: "any"
  // before the state's own, then list order.
  for (int k = 0; k < count; ++k) {
    const TransitionCode& t = m.transitions[size_t(m.moves[size_t(from + k)])];
    // The general "any" list was not filtered by target, as each state's list is, so the rule
    // about returning to the same state is checked here.
    if (!known) {
      const AnimatorTransition& source = transitions.view()[size_t(t.source)];
      if (source.to == current_ && !source.canTransitionToSelf) continue;
    }
    if (!Holds(t)) continue;
    // A transition to a missing state is passed over with its triggers still set, and the next one
    // gets its chance.
    if (t.to < 0) {
      ReportOnce("state", transitions.view()[size_t(t.source)].to);
      continue;
    }
    ConsumeTriggers(t);
    Enter(t.to, t.duration);
    return true;
  }
  return false;
}

// The index must be a valid one in the compiled states. Only one fade is held: entering with a
// fade during another drops the older state, and blending goes on from the one just left.
void Animator::Enter(int state, float fadeSeconds) {
  const Machine& m = Compiled();
  // The pose being left goes on playing under the new one while it fades.
  if (fadeSeconds > 0 && entered_ && currentIndex_ >= 0) fade_ = {current_, currentIndex_, time_, 0, fadeSeconds, true};
  else fade_.active = false;
  const int first = m.states[size_t(state)].first;
  current_ = states.view()[size_t(first)].name;
  currentIndex_ = first;
  time_ = 0;
  // Below zero, so that an event at time 0 lies after it and fires on the first Advance.
  eventsFrom_ = -1;
  entered_ = true;
  // Shows the new state at once instead of on the next frame. With a fade the weight is still 0
  // here, so tracks found in both states show the pose being left.
  ApplyPose();
}

// With a moveSpeed of 2, walking at 1 plays at half rate; running at 10 would ask for 5 and is
// held at 2.5; standing still plays at 0.3. A moveSpeed of 0 takes no part in the matching.
float Animator::RateOf(const StateCode& state) const {
  float rate = speed * state.speed;
  if (matchMotion && state.moveSpeed > 0)
    rate *= std::clamp(groundSpeed_ / state.moveSpeed, kSlowestGait, kFastestGait);
  return rate;
}

float Animator::currentRate() const {
  const Machine& m = Compiled();
  return currentIndex_ >= 0 ? RateOf(m.states[size_t(currentIndex_)]) : 0;
}

// Estimates ground speed for RateOf. Frames of 0.02 s close a fifth of the gap to the measured
// speed; from 0.1 s upwards the new speed is taken whole, never overshot.
void Animator::MeasureMotion(float seconds) {
  if (!matchMotion) return;
  const Vec3 p = transform().position();
  if (hasLastPosition_ && seconds > 0) {
    Vec3 moved = p - lastPosition_;
    // Height is left out, so falling or rising does not speed up the steps.
    moved.y = 0;
    float v = glm::length(moved) / seconds;
    // Being set 1 unit away within a frame of 1/60 s measures as 60, above the limit, so the
    // former speed is kept.
    if (v > kTeleportSpeed) v = groundSpeed_;
    // Smoothed over about a tenth of a second, so one uneven step does not jolt the gait.
    groundSpeed_ += (v - groundSpeed_) * std::min(1.0f, seconds * 10);
  }
  lastPosition_ = p;
  hasLastPosition_ = true;
}

void Animator::Advance(float seconds) {
  if (!entered_) return;
  MeasureMotion(seconds);
  // Parameters set since the last frame act before time moves on, so a new state gets this whole
  // frame's time.
  TryTransitions();
  const Machine& m = Compiled();
  if (currentIndex_ < 0) return;
  const int playing = currentIndex_;
  const StateCode& s = m.states[size_t(playing)];
  // Said when the state plays rather than when it is entered: a model below
  // this object hands over its clips when it wakes, after this animator.
  if (s.namesClip && s.clipCount == 0) ReportOnce("clip", states.view()[size_t(playing)].clip);
  // Left to grow past the clip's end: normalizedTime and FireEvents count loops from it, and
  // ClipTime does the wrapping.
  time_ += seconds * RateOf(s);
  if (fade_.active) {
    if (fade_.index >= 0) fade_.time += seconds * RateOf(m.states[size_t(fade_.index)]);
    // The fade follows the animator's speed but neither state's: at speed 2 a fade of 0.4 s is
    // over in 0.2 s.
    fade_.elapsed += seconds * speed;
    if (fade_.elapsed >= fade_.duration) fade_.active = false;
  }
  // Events run scene calls that may enter another state or change the lists, so `m` and `s` are
  // not used after this.
  FireEvents();
  if (!entered_ || currentIndex_ != playing) return;  // an event changed the state
  ApplyPose();
  // A clip whose end was reached in this frame hands over now rather than a frame late.
  TryTransitions();
}

void Animator::PrefetchSelf() const {
  const char* self = reinterpret_cast<const char*>(this);
  for (size_t at = 0; at < sizeof(Animator); at += 64) __builtin_prefetch(self + at);
}

// Reads machine_ as it stands, without Compiled(), since rebuilding here would defeat the purpose.
// It may be out of date, hence the range check below; a prefetch is only a hint and does not fault
// on a bad address.
void Animator::Prefetch() const {
  const Machine& m = machine_;
  __builtin_prefetch(m.states.data());
  __builtin_prefetch(m.transitions.data());
  __builtin_prefetch(m.moves.data());
  __builtin_prefetch(m.conditions.data());
  __builtin_prefetch(values_.data());
  // The tracks of what plays now and of what fades out: most likely what plays next.
  auto bindingsOf = [&](int state) {
    if (state < 0 || size_t(state) >= m.states.size()) return;
    const StateCode& s = m.states[size_t(state)];
    const char* b = reinterpret_cast<const char*>(m.bindings.data() + s.bindings);
    for (size_t at = 0; at < size_t(s.bindingCount) * sizeof(Binding); at += 64) __builtin_prefetch(b + at);
  };
  bindingsOf(currentIndex_);
  if (fade_.active) bindingsOf(fade_.index);
  for (const auto& s : skeletons_) s->PrefetchPose();
}

// With a length of 0.8 and a time of 2.0, a loop gives 0.4 and a single play holds at 0.8.
float Animator::ClipTime(float d, bool loop, float time) {
  if (d <= 0) return 0;
  if (loop) return std::fmod(std::max(time, 0.0f), d);
  return std::min(time, d);
}

void Animator::FireEvents() {
  const Machine& m = Compiled();
  const StateCode* s = currentIndex_ >= 0 ? &m.states[size_t(currentIndex_)] : nullptr;
  const AnimationClip* clip = s ? s->own : nullptr;
  // Events fire in the span after `from` up to and including `to`, so one lying on a frame's
  // border fires once. Time standing still or running backwards fires nothing.
  const float from = eventsFrom_, to = time_;
  // Stored before the calls: if one enters a state, even this same one, Enter puts -1 here and the
  // check in the loop sees the difference.
  eventsFrom_ = time_;
  if (!clip || clip->events.empty() || to <= from) return;
  const std::string state = current_;
  const float d = s->duration;
  const bool loop = s->loop && d > 0;
  // Each loop of the clip fires its events again; a long frame fires a few loops at most.
  const int firstLoop = loop ? int(std::floor(std::max(from, 0.0f) / d)) : 0;
  const int lastLoop = loop ? std::min(int(std::floor(to / d)), firstLoop + 8) : 0;
  for (int k = firstLoop; k <= lastLoop; ++k) {
    for (const auto& e : clip->events) {
      // With a loop of 1 s, an event at 0.25 and a frame from 0.9 to 1.3, loops 0 and 1 are looked
      // at: 0.25 is already past, 1.25 fires.
      const float at = e.time + float(k) * (loop ? d : 0);
      if (at <= from || at > to) continue;
      e.event.Invoke();
      if (current_ != state || eventsFrom_ != to) return;  // the call moved the animator on
    }
  }
}

GameObject* Animator::TargetOf(Binding& target, uint64_t version) {
  // A thousand characters' bones: reading each one's life costs more than the pose.
  if (target.checkedAt == version) return target.object;
  // Makes Apply look at the component count again; only Apply marks a binding as checked. For an
  // object not found it stays 0, so the path is tried on each pass and an object added later is
  // picked up.
  target.checkedAt = 0;
  BindingLife& life = machine_.lives[size_t(&target - machine_.bindings.data())];
  if (GameObject* o = life.object.get()) return o;
  const AnimationTrack& track = *target.track;
  GameObject* o = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
  if (!o) {
    ReportOnce("object", track.path);
    return nullptr;
  }
  life.object = Ref<GameObject>(o);
  // A count no object has, which forces Apply to look through the components.
  life.components = ~0u;
  target.object = o;
  target.takesValues = false;
  FindBone(target, *o);
  return o;
}

// Stores the skeleton's index plus one in a byte, 0 meaning none, hence the bound of 255 on the
// search. Active and Other are left out because ApplyToBone cannot take them.
void Animator::FindBone(Binding& target, GameObject& object) const {
  target.skeleton = 0;
  target.bone = -1;
  if (target.property == AnimatedProperty::Active || target.property == AnimatedProperty::Other) return;
  for (size_t k = 0; k < skeletons_.size() && k < 255; ++k)
    if (const int bone = skeletons_[k]->IndexOf(&object); bone >= 0 && bone <= INT16_MAX) {
      target.skeleton = uint8_t(k + 1);
      target.bone = int16_t(bone);
      return;
    }
}

// Offers the value in a fixed order until it is taken: components, the bone, the transform, then a
// registered fallback. Components come first so that one of them can claim "position" or "scale"
// before the transform does.
void Animator::Apply(GameObject& object, Binding& target, std::string_view property, const Vec4& value,
                     uint64_t version) {
  BindingLife* life = nullptr;
  if (target.checkedAt != version) {
    life = &machine_.lives[size_t(&target - machine_.bindings.data())];
    // The number of components stands for the set: when the structure changed but the count did
    // not, the former answer is kept and the casts are saved.
    if (life->components != uint32_t(object.components().size())) {
      life->components = uint32_t(object.components().size());
      target.takesValues = HasAnimatedProperties(object);
    }
    target.checkedAt = version;  // a component made below moves the version on
  }
  if (target.takesValues && ApplyToComponents(object, property, value)) return;
  // A bone its skeleton still places is posed there; one that left it is a plain object.
  if (target.skeleton) {
    Skeleton& s = *skeletons_[size_t(target.skeleton - 1)];
    if (s.Places(target.bone) && ApplyToBone(s, target.bone, target.property, value)) return;
  }
  if (ApplyToTransform(object, target.property, value)) return;
  auto fb = Fallbacks().find(property);
  if (fb != Fallbacks().end())
    if (AnimatedProperties* made = fb->second(object); made && made->SetAnimated(property, value)) {
      // It now has a component that takes values.
      machine_.lives[size_t(&target - machine_.bindings.data())].components = ~0u;
      return;
    }
  ReportOnce("animatable property", property);
}

// The key is only a hint. Sample tests the span before using it, so a stale one costs a search and
// cannot give a wrong value.
Vec4 Animator::SampleOf(Binding& b, float time) {
  uint32_t key = b.key;
  const Vec4 v = b.track->Sample(time, key);
  b.key = uint16_t(std::min<uint32_t>(key, 0xFFFF));  // a hint too far for it is only looked up again
  return v;
}

void Animator::ApplyPose() {
  Machine& m = Compiled();
  if (currentIndex_ < 0) return;
  const StateCode& s = m.states[size_t(currentIndex_)];
  // Without clips nothing is written, and objects keep the pose they had.
  if (s.clipCount == 0) return;
  const Runtime& runtime = gameObject().runtime();
  for (const auto& sk : skeletons_) sk->Prefetch();

  // While a fade runs, the state being left is sampled first and blended in.
  fadingPose_.clear();
  float weight = 1;
  const StateCode* from = fade_.active && fade_.index >= 0 ? &m.states[size_t(fade_.index)] : nullptr;
  if (from && from->clipCount > 0) {
    // The new state's share: 0.1 s into a fade of 0.4 s it is 0.25, leaving three quarters to the
    // old pose.
    weight = fade_.duration > 0 ? Clamp01(fade_.elapsed / fade_.duration) : 1;
    const float at = ClipTime(from->duration, from->loop, fade_.time);
    for (int i = 0; i < from->bindingCount; ++i) {
      Binding& b = m.bindings[size_t(from->bindings + i)];
      if (GameObject* o = TargetOf(b, runtime.structureVersion()))
        fadingPose_.push_back({o, b.property, &b.track->property, SampleOf(b, at)});
    }
  }

  const float t = ClipTime(s.duration, s.loop, time_);
  for (int i = 0; i < s.bindingCount; ++i) {
    Binding& b = m.bindings[size_t(s.bindings + i)];
    // The version is read anew for each track, since applying the one before may have made a
    // component and moved it.
    GameObject* target = TargetOf(b, runtime.structureVersion());
    if (!target) continue;
    const AnimationTrack& track = *b.track;
    Vec4 v = SampleOf(b, t);
    const AnimatedProperty property = b.property;
    // A track with no partner in the old pose takes its full value at once. What only the old
    // state animated is not written any more and stays as it was last set. Other properties must
    // also agree by name.
    if (weight < 1)
      for (const Sampled& old : fadingPose_)
        if (old.object == target && old.property == property &&
            (property != AnimatedProperty::Other || *old.name == track.property)) {
          v = Blend(property, old.value, v, weight);
          break;
        }
    Apply(*target, b, track.property, v, runtime.structureVersion());
  }
  // Once per skeleton, after the last track has posed its bones.
  for (const auto& sk : skeletons_) sk->WriteScene();
}

// ---- inverse kinematics ------------------------------------------------------

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik_[size_t(goal)].positionWeight = Clamp01(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { ik_[size_t(goal)].rotationWeight = Clamp01(weight); }
// In world space, as both solvers blend it with the end bone's world position.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) { ik_[size_t(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) { ik_[size_t(goal)].rotation = rotation; }

// The reference is to a member that is refilled after a structure change, so a hook that adds a
// component can alter the list for whoever calls this next.
const std::vector<Component*>& Animator::IKReceivers() {
  const uint64_t version = gameObject().runtime().structureVersion();
  if (ikReceiversAt_ != version) {
    ikReceivers_.clear();
    for (const auto& c : gameObject().components())
      if (c->alive() && (c->frameHooks() & kAnimatorIKHook)) ikReceivers_.push_back(c.get());
    ikReceiversAt_ = version;
  }
  return ikReceivers_;
}

void Animator::BeginIKPass() {
  // Goals last for one pass and their weights must be set again in the next; positions and
  // rotations keep their last values.
  for (IKGoal& g : ik_) g.positionWeight = g.rotationWeight = 0;
}

const std::string& Animator::BoneOf(AvatarIKGoal goal) const {
  switch (goal) {
    case AvatarIKGoal::LeftFoot: return leftFootBone;
    case AvatarIKGoal::RightFoot: return rightFootBone;
    case AvatarIKGoal::LeftHand: return leftHandBone;
    case AvatarIKGoal::RightHand: break;
  }
  return rightHandBone;
}

void Animator::FindLimb(size_t i, const std::string& path, uint64_t version) {
  Limb& limb = limbs_[i];
  if (ikBonesAt_[i] == version) return;
  GameObject* end = ikBones_[i].get();
  if (!end) {
    end = gameObject().Find(path);
    ikBones_[i] = end;
  }
  // A bone not found is looked for again on the next call, even if the structure stays the same.
  ikBonesAt_[i] = end ? version : 0;
  limb = {};
  limb.end = end;
  // The chain may reach the animator's own object but not go above it. For "Arm/Hand" the middle
  // is Arm and the root the animator's object; for "Hand" alone the middle is already that object,
  // no root is left, and ApplyIK reports it.
  limb.mid = end && end != &gameObject() ? end->parent() : nullptr;
  limb.root = limb.mid && limb.mid != &gameObject() ? limb.mid->parent() : nullptr;
  if (!limb.root) return;
  for (const auto& s : skeletons_) {
    // The limb is solved on a skeleton only if one and the same skeleton holds all three joints;
    // otherwise it is solved on the transforms.
    const int e = s->IndexOf(limb.end), m = s->IndexOf(limb.mid), r = s->IndexOf(limb.root);
    if (e >= 0 && m >= 0 && r >= 0) {
      limb.skeleton = s.get();
      limb.rootBone = r;
      limb.midBone = m;
      limb.endBone = e;
      return;
    }
  }
}

void Animator::ApplyIK() {
  for (size_t i = 0; i < ik_.size(); ++i) {
    const IKGoal& g = ik_[i];
    // Tested before the bone names, so a goal nobody uses needs no bone and reports nothing.
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) continue;
    const auto goal = AvatarIKGoal(i);
    const std::string& path = BoneOf(goal);
    if (path.empty()) {
      // Indexed by the goal's number, so the order must follow the AvatarIKGoal values.
      static constexpr const char* kGoals[] = {"left foot", "right foot", "left hand", "right hand"};
      ReportOnce("bone for the IK goal", kGoals[i]);
      continue;
    }
    FindLimb(i, path, gameObject().runtime().structureVersion());
    const Limb& limb = limbs_[i];
    if (!limb.root) {
      ReportOnce("IK bone (with two joints above it)", path);
      continue;
    }
    if (limb.skeleton && limb.skeleton->Places(limb.endBone)) SolveInSkeleton(goal, g, limb);
    else SolveInScene(goal, g, limb);
  }
}

namespace {

// A straight limb bends its elbows back and its knees forward.
Vec3 BendHint(AvatarIKGoal goal, const Transform& body) {
  const bool hand = goal == AvatarIKGoal::LeftHand || goal == AvatarIKGoal::RightHand;
  return hand ? -body.forward() : body.forward();
}

}  // namespace

void Animator::SolveInScene(AvatarIKGoal goal, const IKGoal& g, const Limb& limb) {
  Transform& rt = limb.root->transform();
  Transform& mt = limb.mid->transform();
  Transform& et = limb.end->transform();
  if (g.positionWeight > 0) {
    const Vec3 target = Lerp(et.position(), g.position, g.positionWeight);
    const TwoBonePose pose = SolveTwoBone({rt.position(), mt.position(), et.position(), rt.rotation(), mt.rotation()},
                                          target, BendHint(goal, transform()));
    // From the root down: turning a joint turns those below it as well, so the middle's world
    // rotation must be set after the root's, and the end's after both.
    rt.SetRotation(pose.rootRotation);
    mt.SetRotation(pose.midRotation);
  }
  if (g.rotationWeight > 0) et.SetRotation(glm::slerp(et.rotation(), g.rotation, g.rotationWeight));
}

// The same solve on the skeleton's arrays, with the same arithmetic as
// turning each joint by SetWorldRotation in turn, but the chain's placement
// is read once. The solved limb is then read in the scene, so it is kept there.
void Animator::SolveInSkeleton(AvatarIKGoal goal, const IKGoal& g, const Limb& limb) {
  Skeleton& s = *limb.skeleton;
  const int r = limb.rootBone, m = limb.midBone, e = limb.endBone;
  const Transform& root = s.rootTransform();
  const Quat rootRotation = root.rotation();
  // Brings the whole chain up to date first (the end's joints are above it).
  const Vec3 endModel = Vec3(s.ModelMatrix(e)[3]);
  // Each joint's rotation relative to the root object, as the skeleton composes them.
  const int above = s.parentOf(r);
  // A root bone without a parent bone hangs directly on the skeleton's root object, so its parent
  // rotation is that object's alone.
  const Quat aboveModel = above < 0 ? Quat(1, 0, 0, 0) : s.ModelRotation(above);
  const Quat aboveWorld = above < 0 ? rootRotation : rootRotation * aboveModel;
  Quat rootModel = s.ModelRotation(r), midModel = s.ModelRotation(m);
  if (g.positionWeight > 0) {
    // The goal is in world space while the skeleton's matrices are relative to its root object, so
    // the joints' places (column 3) are brought to the world before solving.
    const Mat4& toWorld = root.localToWorld();
    const Vec3 end = Vec3(toWorld * Vec4(endModel, 1));
    const Vec3 target = Lerp(end, g.position, g.positionWeight);
    const TwoBonePose pose = SolveTwoBone({Vec3(toWorld * s.ModelMatrix(r)[3]), Vec3(toWorld * s.ModelMatrix(m)[3]), end,
                                           rootRotation * rootModel, rootRotation * midModel},
                                          target, BendHint(goal, transform()));
    // The solver returns world rotations and the skeleton stores local ones: the parent's inverse
    // times the world rotation gives the local.
    const Quat rootLocal = glm::inverse(aboveWorld) * pose.rootRotation;
    s.SetLocalRotation(r, rootLocal);
    // Worked out anew by hand because the middle joint's local rotation must be relative to the
    // root as just turned; with the old value it would be off by that turn.
    rootModel = above < 0 ? rootLocal : aboveModel * rootLocal;
    const Quat midLocal = glm::inverse(rootRotation * rootModel) * pose.midRotation;
    s.SetLocalRotation(m, midLocal);
    midModel = rootModel * midLocal;
  }
  if (g.rotationWeight > 0) {
    const Quat midWorld = rootRotation * midModel;
    // midModel already holds the solved rotation if a position goal was applied, so the blend
    // starts from where the end bone points now.
    const Quat endWorld = rootRotation * (midModel * s.localRotation(e));
    s.SetLocalRotation(e, glm::inverse(midWorld) * glm::slerp(endWorld, g.rotation, g.rotationWeight));
  }
  s.KeepInScene(e);
  s.WriteScene();
}

}  // namespace lf::platform
