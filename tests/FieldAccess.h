#pragma once
// Reads and writes one serialized field of a component by its name, through
// the component's reflection table: for tests that must set up or look at a
// field the game keeps to itself (a timer, a designer's value).
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace lf::test {

template <class T>
class FieldAccess final : public platform::Fields {
 public:
  FieldAccess(std::string_view name, std::optional<T> write) : name_(name), write_(write) {}
  std::optional<T> found;

  void field(std::string_view n, bool& v) override { Visit(n, v); }
  void field(std::string_view n, int& v) override { Visit(n, v); }
  void field(std::string_view n, float& v) override { Visit(n, v); }
  void field(std::string_view n, std::string& v) override { Visit(n, v); }
  void field(std::string_view n, platform::Vec2& v) override { Visit(n, v); }
  void field(std::string_view n, platform::Vec3& v) override { Visit(n, v); }
  void field(std::string_view n, platform::Vec4& v) override { Visit(n, v); }
  void field(std::string_view, platform::MethodArg&) override {}
  void field(std::string_view, platform::RefSlot&) override {}
  void field(std::string_view, platform::ListSlot&) override {}
  void field(std::string_view, platform::RecordSlot&) override {}
  void field(std::string_view, platform::AssetSlot&) override {}
  using platform::Fields::field;

 private:
  template <class V>
  void Visit(std::string_view n, V& v) {
    if constexpr (std::is_same_v<V, T>) {
      if (n != name_) return;
      if (write_) v = *write_;
      found = v;
    }
  }
  std::string name_;
  std::optional<T> write_;
};

// The value of field `name` of type T; fails the test when there is none.
template <class T>
T GetField(platform::Component& c, std::string_view name) {
  FieldAccess<T> a(name, std::nullopt);
  c.Reflect(a);
  EXPECT_TRUE(a.found) << c.typeName() << " has no field " << name << " of that type";
  return a.found.value_or(T{});
}

template <class T>
void SetField(platform::Component& c, std::string_view name, T value) {
  FieldAccess<T> a(name, value);
  c.Reflect(a);
  EXPECT_TRUE(a.found) << c.typeName() << " has no field " << name << " of that type";
}

}  // namespace lf::test
