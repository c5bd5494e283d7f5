#pragma once
// The parts of an animation controller as written in scene files: states
// playing clips, parameters, and transitions between states.
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace lf::platform {

struct AnimatorState {
  std::string name;
  std::string clip;  // empty: a state that animates nothing
  bool loop = false;
  float speed = 1;
  // For walks and runs: the ground speed (units per second) the clip's feet
  // cover at speed 1. An animator that matches motion plays the state
  // faster or slower so the feet keep pace with the object. 0: not a gait.
  float moveSpeed = 0;
  void Reflect(Fields& f) {
    LF_FIELD(f, name);
    LF_FIELD(f, clip);
    LF_FIELD(f, loop);
    LF_FIELD(f, speed);
    LF_FIELD(f, moveSpeed);
  }
};

// Scene files give the type as a number: 0 bool, 1 trigger.
enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
  void Reflect(Fields& f) {
    LF_FIELD(f, name);
    LF_FIELD(f, type);
    LF_FIELD(f, defaultValue);
  }
};

// Holds when the parameter is set (`value` true: a bool that is true or a
// trigger that is set) or, with `value` false, when a bool is false.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
  void Reflect(Fields& f) {
    LF_FIELD(f, parameter);
    LF_FIELD(f, value);
  }
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "any"
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // With an exit time the transition also waits until the state has played
  // that fraction of its clip (1 = to the end; loops count on).
  bool hasExitTime = false;
  float exitTime = 1;
  // "any" transitions skip the state they lead to unless this is set.
  bool canTransitionToSelf = false;
  // Seconds over which the old state's pose fades into the new one; 0 cuts.
  float duration = 0;
  void Reflect(Fields& f) {
    LF_FIELD(f, from);
    LF_FIELD(f, to);
    LF_FIELD(f, conditions);
    LF_FIELD(f, hasExitTime);
    LF_FIELD(f, exitTime);
    LF_FIELD(f, canTransitionToSelf);
    LF_FIELD(f, duration);
  }
};

}  // namespace lf::platform
