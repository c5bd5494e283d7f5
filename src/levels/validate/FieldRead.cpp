/*
 * Gets one named value out of a component by passing its Reflect a visitor that ignores the other
 * fields. The two functions at the end each build a Reader with the wanted name, run Reflect once,
 * and return what the visitor kept. A result stays nullopt unless a field of the matching kind
 * carried that name.
 */
#include "levels/validate/FieldRead.h"

#include "platform/core/Fields.h"

namespace lf {

using namespace platform;

namespace {

// Visits the top-level fields, and the texts of one list when asked.
class Reader final : public Fields {
 public:
  explicit Reader(std::string_view name) : name_(name) {}
  std::optional<std::vector<std::string>> texts;
  std::optional<GameObject*> target;

  void field(std::string_view, bool&) override {}
  void field(std::string_view, int&) override {}
  void field(std::string_view, float&) override {}
  void field(std::string_view n, std::string& v) override {
    if (inList_ && n.empty()) texts->push_back(v);
  }
  void field(std::string_view, Vec2&) override {}
  void field(std::string_view, Vec3&) override {}
  void field(std::string_view, Vec4&) override {}
  void field(std::string_view, MethodArg&) override {}
  void field(std::string_view n, RefSlot& v) override {
    if (!inList_ && n == name_) target = v.Target();
  }
  void field(std::string_view n, ListSlot& v) override {
    if (inList_ || n != name_) return;
    // Created before the elements are visited, so an empty list comes back as an empty vector and
    // not as nullopt.
    texts.emplace();
    inList_ = true;
    for (size_t i = 0; i < v.Size(); ++i) v.VisitElement(i, *this);
    inList_ = false;
  }
  // Records are not entered, so a field of the wanted name inside one is not found.
  void field(std::string_view, RecordSlot&) override {}
  void field(std::string_view, AssetSlot&) override {}
  using Fields::field;

 private:
  std::string name_;
  bool inList_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> ReadTextList(Component& c, std::string_view field) {
  Reader r(field);
  c.Reflect(r);
  return r.texts;
}

std::optional<GameObject*> ReadReference(Component& c, std::string_view field) {
  Reader r(field);
  c.Reflect(r);
  return r.target;
}

}  // namespace lf
