/*
 * Fires the calls a scene lists on an event. For each call it looks up the target object, picks a
 * live component on it to receive the call, and hands that component, the operation name and the
 * argument to ComponentRegistry::Call.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace lf::platform {

namespace {
Component* FindReceiver(GameObject& target, const SceneCall& call) {
  for (const auto& c : target.components()) {
    if (!c->alive()) continue;
    // A named type decides alone: the first live component of that type is returned without asking
    // whether it has the operation. The registry's method table is consulted only when no type is
    // named.
    if (!call.component.empty()) {
      if (call.component == c->typeName()) return c.get();
      continue;
    }
    const ComponentType* type = ComponentRegistry::Find(c->typeName());
    if (type && type->methods.count(call.method)) return c.get();
  }
  return nullptr;
}
}  // namespace

void SceneEvent::Invoke() const { Invoke(MethodArg{}); }

void SceneEvent::Invoke(const MethodArg& arg) const {
  // Copy: a call may destroy or rebuild the component holding this event.
  const std::vector<SceneCall> snapshot = calls;
  for (const auto& call : snapshot) {
    GameObject* target = call.target.get();
    if (!target) continue;
    Component* receiver = FindReceiver(*target, call);
    if (!receiver) {
      Log::Error("scene event: \"{}\" has no component with operation \"{}\"", target->path(), call.method);
      continue;
    }
    const MethodArg& use = std::holds_alternative<std::monostate>(call.arg) ? arg : call.arg;
    ComponentRegistry::Call(*receiver, call.method, use);
  }
}

}  // namespace lf::platform
