/*
 * Turns live scene objects into JSON for reading and comparing. Each living object becomes one
 * entry of a flat array, followed by its living children, and its components are asked to reflect
 * their fields into a JsonWriter. The writer keeps a stack of pointers to the JSON values being
 * filled: lists and records push a new value, let the slot visit the same writer, then pop and
 * store the result under its name.
 */
#include "platform/core/StateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

using json = nlohmann::json;

namespace {

// Rounds away float noise so dumps compare and diff cleanly.
float Tidy(float v) {
  float r = std::round(v * 10000.0f) / 10000.0f;
  // -0.00003 rounds to -0.0, which equals zero but would print as "-0.0"; returning a plain 0
  // keeps the sign out of a diff.
  return r == 0.0f ? 0.0f : r;
}
json Numbers(const float* v, int n) {
  json a = json::array();
  for (int i = 0; i < n; ++i) a.push_back(Tidy(v[i]));
  return a;
}

class JsonWriter final : public Fields {
 public:
  explicit JsonWriter(json& out) { stack_.push_back(&out); }

  void field(std::string_view n, bool& v) override { Put(n, v); }
  void field(std::string_view n, int& v) override { Put(n, v); }
  // JSON has no NaN or infinity, so a float that is not finite is written as null.
  void field(std::string_view n, float& v) override { Put(n, std::isfinite(v) ? json(Tidy(v)) : json(nullptr)); }
  void field(std::string_view n, std::string& v) override { Put(n, v); }
  void field(std::string_view n, Vec2& v) override { Put(n, Numbers(&v.x, 2)); }
  void field(std::string_view n, Vec3& v) override { Put(n, Numbers(&v.x, 3)); }
  void field(std::string_view n, Vec4& v) override { Put(n, Numbers(&v.x, 4)); }
  void field(std::string_view n, MethodArg& v) override {
    std::visit(
        [&](auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, std::monostate>) Put(n, nullptr);
          else Put(n, x);
        },
        v);
  }
  void field(std::string_view n, RefSlot& v) override {
    GameObject* t = v.Target();
    Put(n, t ? json(t->path()) : json(nullptr));
  }
  void field(std::string_view n, ListSlot& v) override {
    json arr = json::array();
    for (size_t i = 0; i < v.Size(); ++i) {
      json element;
      // Whatever the element writes now lands in `element`. The pointer is popped before the move,
      // so the stack never holds a value that has been given away.
      stack_.push_back(&element);
      v.VisitElement(i, *this);
      stack_.pop_back();
      arr.push_back(std::move(element));
    }
    Put(n, std::move(arr));
  }
  void field(std::string_view n, RecordSlot& v) override {
    json obj = json::object();
    stack_.push_back(&obj);
    v.Visit(*this);
    stack_.pop_back();
    Put(n, std::move(obj));
  }
  void field(std::string_view n, AssetSlot& v) override {
    std::string name = v.name();
    Put(n, name.empty() ? json(nullptr) : json(name));
  }

 private:
  void Put(std::string_view name, json value) {
    json& top = *stack_.back();
    // A value without a name replaces the whole value on top, so an element visited under an empty
    // name becomes the plain number or string itself. A named one becomes a member, and a `top`
    // that is still null turns into an object at that moment.
    if (name.empty()) top = std::move(value);
    else top[std::string(name)] = std::move(value);
  }
  std::vector<json*> stack_;
};

void DumpObject(const GameObject& o, json& out) {
  json entry;
  entry["path"] = o.path();
  entry["activeSelf"] = o.activeSelf();
  entry["active"] = o.activeInHierarchy();
  if (o.tag != "Untagged") entry["tag"] = o.tag;
  if (o.layer != 0) entry["layer"] = o.layer;
  Vec3 p = o.transform().position();
  Vec3 r = o.transform().eulerAngles();
  entry["position"] = Numbers(&p.x, 3);
  entry["rotation"] = Numbers(&r.x, 3);
  json comps = json::array();
  for (const auto& c : o.components()) {
    if (!c->alive()) continue;
    comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", DumpFields(*c)}});
  }
  entry["components"] = std::move(comps);
  out.push_back(std::move(entry));
  for (const auto& child : o.children())
    if (child->alive()) DumpObject(*child, out);
}

}  // namespace

json DumpFields(Component& component) {
  json fields = json::object();
  JsonWriter writer(fields);
  component.Reflect(writer);
  return fields;
}

json DumpObjects(const Runtime& runtime) {
  json out = json::array();
  for (const auto& r : runtime.roots())
    if (r->alive()) DumpObject(*r, out);
  return out;
}

}  // namespace lf::platform
