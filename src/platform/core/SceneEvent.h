#pragma once
// A list of calls set up in a scene on a component and fired by code or a
// button: each names an object, optionally the component type on it, the
// operation and its argument.
//
//   "onClick": {"calls": [{"target": "Managers", "method": "PauseGame", "arg": true}]}
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace lf::platform {

struct SceneCall {
  Ref<GameObject> target;
  std::string component;  // empty: the first component on target that has `method`
  std::string method;
  MethodArg arg;
  void Reflect(Fields& f) {
    LF_FIELD(f, target);
    LF_FIELD(f, component);
    LF_FIELD(f, method);
    LF_FIELD(f, arg);
  }
};

struct SceneEvent {
  std::vector<SceneCall> calls;
  void Reflect(Fields& f) { LF_FIELD(f, calls); }
  // Runs every call in order; a call whose target is gone is skipped, one
  // that names an unknown operation is logged.
  void Invoke() const;
  // The same, with `arg` for calls that set none (a slider's value).
  void Invoke(const MethodArg& arg) const;
};

}  // namespace lf::platform
