#include "platform/anim/Animator.h"

#include <cmath>
#include <map>

#include "platform/anim/AnimatedProperties.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Animator)

namespace {

std::map<std::string, Animator::PropertyFallback, std::less<>>& Fallbacks() {
  static std::map<std::string, Animator::PropertyFallback, std::less<>> fallbacks;
  return fallbacks;
}

constexpr std::string_view kAny = "any";

bool ApplyToComponents(GameObject& target, std::string_view property, const Vec4& v) {
  for (const auto& c : target.components()) {
    if (!c->alive()) continue;
    if (auto* p = dynamic_cast<AnimatedProperties*>(c.get()); p && p->SetAnimated(property, v)) return true;
  }
  return false;
}

bool ApplyToTransform(GameObject& target, std::string_view property, const Vec4& v) {
  Transform& t = target.transform();
  if (property == "position") t.SetLocalPosition(Vec3(v));
  else if (property == "scale") t.SetLocalScale(Vec3(v.x, v.y, v.z == 0 ? 1 : v.z));  // flat UI keys leave z out
  else if (property == "rotation") t.SetLocalEulerAngles(Vec3(v));
  else if (property == "active") target.SetActive(v.x > 0.5f);
  else return false;
  return true;
}

}  // namespace

void Animator::Reflect(Fields& f) {
  f.field("defaultState", defaultState);
  f.field("states", states);
  f.field("parameters", parameters);
  f.field("transitions", transitions);
  f.field("clips", clips);
  f.field("unscaledTime", unscaledTime);
  f.field("speed", speed);
  f.field("ikPass", ikPass);
}

void Animator::Methods(MethodTable<Animator>& m) {
  m.add("Play", &Animator::PlayNamed);
  m.add("SetTrigger", &Animator::SetTriggerNamed);
  m.add("ResetTrigger", &Animator::ResetTriggerNamed);
}

void Animator::SetPropertyFallback(std::string_view property, PropertyFallback make) {
  Fallbacks()[std::string(property)] = std::move(make);
}

void Animator::Awake() {
  values_.clear();
  for (const auto& p : parameters) values_.push_back(Values{p.name, p.type == AnimatorParameterType::Bool && p.defaultValue});
}

void Animator::OnEnable() {
  // Like the common engines: an animator switched on starts over in its default state.
  const AnimatorState* start = defaultState.empty() ? (states.empty() ? nullptr : &states.front()) : FindState(defaultState);
  if (!start) {
    if (!defaultState.empty()) ReportOnce("state", defaultState);
    return;
  }
  Enter(*start);
}

void Animator::ReportOnce(std::string_view what, std::string_view name) const {
  const std::string key = std::string(what) + ":" + std::string(name);
  if (!reported_.insert(key).second) return;
  Log::Error("Animator on \"{}\": no {} \"{}\"", gameObject().path(), what, name);
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

bool* Animator::ValueOf(std::string_view name) {
  if (values_.size() != parameters.size()) Awake();  // parameters added from code
  for (auto& v : values_)
    if (v.name == name) return &v.value;
  return nullptr;
}

const bool* Animator::ValueOf(std::string_view name) const { return const_cast<Animator*>(this)->ValueOf(name); }

void Animator::Play(std::string_view state, bool restart) {
  const AnimatorState* s = FindState(state);
  if (!s) {
    ReportOnce("state", state);
    return;
  }
  if (!restart && entered_ && current_ == state) return;
  Enter(*s);
}

void Animator::SetBool(std::string_view name, bool value) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Bool) {
    ReportOnce("bool parameter", name);
    return;
  }
  *ValueOf(name) = value;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Bool) {
    ReportOnce("bool parameter", name);
    return false;
  }
  return *ValueOf(name);
}

void Animator::SetTrigger(std::string_view name) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Trigger) {
    ReportOnce("trigger parameter", name);
    return;
  }
  *ValueOf(name) = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const AnimatorParameter* p = FindParameter(name);
  if (!p || p->type != AnimatorParameterType::Trigger) {
    ReportOnce("trigger parameter", name);
    return;
  }
  *ValueOf(name) = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && *ValueOf(name);
}

float Animator::normalizedTime() const {
  const AnimatorState* s = FindState(current_);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  const float d = clip ? clip->Duration() : 0;
  if (d <= 0) return entered_ ? 1 : 0;
  return time_ / d;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) {
      ReportOnce("parameter", c.parameter);
      return false;
    }
    if (*ValueOf(c.parameter) != c.value) return false;
  }
  // A transition without conditions waits for its state's clip to end.
  const bool waits = t.hasExitTime || t.conditions.empty();
  const float exitAt = t.hasExitTime ? t.exitTime : 1;
  return !waits || normalizedTime() >= exitAt;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (p && p->type == AnimatorParameterType::Trigger) *ValueOf(c.parameter) = false;
  }
}

bool Animator::TryTransitions() {
  if (!entered_) return false;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : transitions) {
      const bool fromAny = t.from == kAny;
      if ((pass == 0) != fromAny) continue;  // "any" transitions first
      if (!fromAny && t.from != current_) continue;
      if (fromAny && t.to == current_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      const AnimatorState* to = FindState(t.to);
      if (!to) {
        ReportOnce("state", t.to);
        continue;
      }
      ConsumeTriggers(t);
      Enter(*to);
      return true;
    }
  }
  return false;
}

void Animator::Enter(const AnimatorState& state) {
  current_ = state.name;
  time_ = 0;
  eventsFrom_ = -1;
  entered_ = true;
  if (!state.clip.empty() && !FindClip(state.clip)) ReportOnce("clip", state.clip);
  ApplyPose();
}

void Animator::Advance(float seconds) {
  if (!entered_) return;
  TryTransitions();
  const AnimatorState* s = FindState(current_);
  if (!s) return;
  time_ += seconds * speed * s->speed;
  FireEvents();
  if (!entered_ || current_ != s->name) return;  // an event changed the state
  ApplyPose();
  TryTransitions();
}

float Animator::ClipTime(const AnimationClip& clip, bool loop) const {
  const float d = clip.Duration();
  if (d <= 0) return 0;
  if (loop) return std::fmod(std::max(time_, 0.0f), d);
  return std::min(time_, d);
}

void Animator::FireEvents() {
  const AnimatorState* s = FindState(current_);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  const float from = eventsFrom_, to = time_;
  eventsFrom_ = time_;
  if (!clip || clip->events.empty() || to <= from) return;
  const std::string state = current_;
  const float d = clip->Duration();
  const bool loop = s->loop && d > 0;
  // Each loop of the clip fires its events again; a long frame fires a few loops at most.
  const int firstLoop = loop ? int(std::floor(std::max(from, 0.0f) / d)) : 0;
  const int lastLoop = loop ? std::min(int(std::floor(to / d)), firstLoop + 8) : 0;
  for (int k = firstLoop; k <= lastLoop; ++k) {
    for (const auto& e : clip->events) {
      const float at = e.time + float(k) * (loop ? d : 0);
      if (at <= from || at > to) continue;
      e.event.Invoke();
      if (current_ != state || eventsFrom_ != to) return;  // the call moved the animator on
    }
  }
}

void Animator::ApplyPose() {
  const AnimatorState* s = FindState(current_);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  if (!clip) return;
  const float t = ClipTime(*clip, s->loop);
  for (const auto& track : clip->tracks) {
    if (track.keys.empty()) continue;
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
    if (!target) {
      ReportOnce("object", track.path);
      continue;
    }
    const Vec4 v = track.Sample(t);
    if (ApplyToComponents(*target, track.property, v)) continue;
    if (ApplyToTransform(*target, track.property, v)) continue;
    auto fb = Fallbacks().find(track.property);
    if (fb != Fallbacks().end())
      if (AnimatedProperties* made = fb->second(*target); made && made->SetAnimated(track.property, v)) continue;
    ReportOnce("animatable property", track.property);
  }
}

}  // namespace lf::platform
