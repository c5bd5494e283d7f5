#pragma once
// An animation controller configured in the scene: states that play clips,
// bool and trigger parameters, and transitions between the states. The
// AnimationSystem advances every active animator in the frame's animation
// phase (scaled time unless `unscaledTime`), then runs the IK pass.
//
//   {"type": "Animator", "defaultState": "NoAim",
//    "states": [{"name": "Aim", "clip": "aim"}, {"name": "NoAim", "clip": "noAim"}],
//    "parameters": [{"name": "Show", "type": 0}],
//    "transitions": [{"from": "any", "to": "Aim", "conditions": [{"parameter": "Show"}]}],
//    "clips": [{"name": "aim", "tracks": [...]}, ...]}
//
// Unknown state or parameter names are logged once per animator and name;
// nothing else happens.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorState.h"
#include "platform/core/Component.h"

namespace lf::platform {

template <class T>
class MethodTable;

class AnimatedProperties;

class Animator : public Behaviour {
  LF_COMPONENT(Animator)
 public:
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationClip> clips;
  bool unscaledTime = false;  // for menus that move while the game is paused
  float speed = 1;
  // Calls OnAnimatorIK(0) on the components of this object after animating.
  bool ikPass = true;

  void Reflect(Fields& f) override;
  static void Methods(MethodTable<Animator>& m);

  // Enters `state` from its beginning, also when it is the current one.
  // With `restart` false the current state goes on where it is (for calls
  // made every frame, such as a crosshair's "Aim").
  void Play(std::string_view state, bool restart = true);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether a trigger is set and not yet used by a transition.
  bool IsTriggerSet(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  bool IsInState(std::string_view state) const { return current_ == state; }
  // Seconds played in the current state (times its speed).
  float stateTime() const { return time_; }
  // Fraction of the current clip played; counts past 1 in looping states.
  float normalizedTime() const;

  // One step of `seconds` (before speeds): transitions, then the pose.
  void Advance(float seconds);

  // Where a property no component on the object takes can still go: the ui
  // module makes a CanvasGroup for "opacity", for example.
  using PropertyFallback = std::function<AnimatedProperties*(GameObject&)>;
  static void SetPropertyFallback(std::string_view property, PropertyFallback make);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  const AnimatorState* FindState(std::string_view name) const;
  const AnimationClip* FindClip(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  bool* ValueOf(std::string_view name);
  const bool* ValueOf(std::string_view name) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  bool TryTransitions();
  void Enter(const AnimatorState& state);
  float ClipTime(const AnimationClip& clip, bool loop) const;
  void ApplyPose();
  void FireEvents();
  void ReportOnce(std::string_view what, std::string_view name) const;
  // Operations for scene events.
  void PlayNamed(std::string state) { Play(state); }
  void SetTriggerNamed(std::string name) { SetTrigger(name); }
  void ResetTriggerNamed(std::string name) { ResetTrigger(name); }

  struct Values {
    std::string name;
    bool value = false;
  };
  std::vector<Values> values_;  // one per parameter, in their order
  std::string current_;
  float time_ = 0;
  float eventsFrom_ = -1;  // events after this state time are still to fire
  bool entered_ = false;
  mutable std::set<std::string> reported_;
};

}  // namespace lf::platform
