#pragma once
// Component types by name: how scene files create them, and the operations
// that can be called by name (delayed calls, buttons, scene events).
//
// In the component's .cpp:
//   LF_REGISTER_COMPONENT(GameManager)
// and, when it has operations called by name, a static member
//   static void Methods(MethodTable<GameManager>& m) { m.add("PauseGame", &GameManager::PauseGame); }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

namespace lf::platform {

using Method = std::function<void(Component&, const MethodArg&)>;

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, Method, std::less<>> methods;
};

template <class T>
class MethodTable {
 public:
  explicit MethodTable(ComponentType& type) : type_(type) {}
  void add(std::string_view name, void (T::*fn)()) {
    type_.methods[std::string(name)] = [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); };
  }
  template <class A>
  void add(std::string_view name, void (T::*fn)(A)) {
    using Plain = std::remove_cvref_t<A>;
    type_.methods[std::string(name)] = [fn](Component& c, const MethodArg& arg) {
      (static_cast<T&>(c).*fn)(Convert<Plain>(arg));
    };
  }

 private:
  template <class P>
  static P Convert(const MethodArg& arg) {
    if (auto* v = std::get_if<P>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<P>) {
      if (auto* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
      if (auto* f = std::get_if<float>(&arg)) return static_cast<P>(*f);
      if (auto* b = std::get_if<bool>(&arg)) return static_cast<P>(*b);
    }
    if constexpr (std::is_enum_v<P>) {
      if (auto* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
    }
    return P{};
  }
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  static ComponentType& Add(std::string_view name, std::function<std::unique_ptr<Component>()> create);
  static const ComponentType* Find(std::string_view name);
  static std::vector<std::string> Names();

  template <class T>
  static bool Register() {
    ComponentType& type = Add(T::kTypeName, [] { return std::unique_ptr<Component>(new T()); });
    if constexpr (requires(MethodTable<T>& m) { T::Methods(m); }) {
      MethodTable<T> table(type);
      T::Methods(table);
    }
    return true;
  }

  // Calls the operation `method` of `component`; false (and an error in
  // the log) when its type has no such operation.
  static bool Call(Component& component, std::string_view method, const MethodArg& arg = {});
};

#define LF_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool lfRegistered_##T = ::lf::platform::ComponentRegistry::Register<T>();

}  // namespace lf::platform
