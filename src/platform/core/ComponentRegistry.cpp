/*
 * Keeps component types by name and runs their operations by name. Registration fills the table
 * through Add, and Call later finds the type from the component's own typeName.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Log.h"

namespace lf::platform {

namespace {
std::map<std::string, ComponentType, std::less<>>& types() {
  // Built on first use, because registration runs from static initialisers in other files.
  static std::map<std::string, ComponentType, std::less<>> t;
  return t;
}
}  // namespace

ComponentType& ComponentRegistry::Add(std::string_view name, std::function<std::unique_ptr<Component>()> create) {
  // Map entries do not move, so this reference stays valid as types are added. Adding a name again
  // replaces create but keeps the methods already there.
  ComponentType& t = types()[std::string(name)];
  t.name = std::string(name);
  t.create = std::move(create);
  return t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : types()) out.push_back(name);
  return out;
}

bool ComponentRegistry::Call(Component& component, std::string_view method, const MethodArg& arg) {
  const ComponentType* type = Find(component.typeName());
  if (type) {
    auto it = type->methods.find(method);
    if (it != type->methods.end()) {
      it->second(component, arg);
      return true;
    }
  }
  // An unknown type and an unknown method both end here.
  Log::Error("{} on \"{}\" has no operation \"{}\"", component.typeName(), component.gameObject().path(), method);
  return false;
}

}  // namespace lf::platform
