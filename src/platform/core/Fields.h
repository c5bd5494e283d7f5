#pragma once
// The reflection table of a component: each type lists its serialized fields
// once, in Reflect(Fields&), and every tool (scene loader, state dump,
// inspector) walks them through this visitor.
//
//   void CashItem::Reflect(Fields& f) {
//     LF_FIELD(f, isGoldenItem);
//     LF_FIELD(f, minValue);
//   }
//
// LF_FIELD takes the field's name from the member, so the two cannot drift
// apart; f.field("name", member) remains for a name the member does not
// carry (a field kept under an older name, or a local).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WatchedList.h"

namespace lf::platform {

// The argument of an operation called by name (scene-configured events).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

// A reference field, whatever it points at.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  // What it must point at, for messages ("GameObject" or a component type).
  virtual std::string targetType() const = 0;
  // Points the field at `target` (or at its component of the field's type);
  // false when the object has no such component.
  virtual bool Assign(GameObject* target) = 0;
  // The scene object pointed at, or null.
  virtual GameObject* Target() const = 0;
};

class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as a field with an empty name.
  virtual void VisitElement(size_t i, Fields& f) = 0;
};

class RecordSlot {
 public:
  virtual ~RecordSlot() = default;
  virtual void Visit(Fields& f) = 0;
};

class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual const char* kind() const = 0;
  virtual std::string name() const = 0;
  virtual bool Load(std::string_view name, std::string& error) = 0;
  virtual void Clear() = 0;
};

template <class T>
concept Reflectable = requires(T& t, Fields& f) { t.Reflect(f); };

std::string DemangledName(const std::type_info& type);

class Fields {
 public:
  virtual ~Fields() = default;
  virtual void field(std::string_view name, bool& v) = 0;
  virtual void field(std::string_view name, int& v) = 0;
  virtual void field(std::string_view name, float& v) = 0;
  virtual void field(std::string_view name, std::string& v) = 0;
  virtual void field(std::string_view name, Vec2& v) = 0;
  virtual void field(std::string_view name, Vec3& v) = 0;
  virtual void field(std::string_view name, Vec4& v) = 0;
  virtual void field(std::string_view name, MethodArg& v) = 0;
  virtual void field(std::string_view name, RefSlot& v) = 0;
  virtual void field(std::string_view name, ListSlot& v) = 0;
  virtual void field(std::string_view name, RecordSlot& v) = 0;
  virtual void field(std::string_view name, AssetSlot& v) = 0;

  template <class T>
  void field(std::string_view name, Ref<T>& ref);
  template <class T>
  void field(std::string_view name, std::vector<T>& list);
  // Visiting a watched list counts as an edit of it.
  template <class T>
  void field(std::string_view name, WatchedList<T>& list) {
    field(name, list.edit());
  }
  template <class T>
    requires Reflectable<T>
  void field(std::string_view name, T& record);
  template <class E>
    requires std::is_enum_v<E>
  void field(std::string_view name, E& value) {
    int v = static_cast<int>(value);
    field(name, v);
    value = static_cast<E>(v);
  }
  template <class T>
  void field(std::string_view name, Asset<T>& asset);
};

// ---- adaptors ---------------------------------------------------------------

template <class T>
class RefSlotOf final : public RefSlot {
 public:
  explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
  std::string targetType() const override {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else if constexpr (requires { T::kTypeName; }) return T::kTypeName;
    else return DemangledName(typeid(T));
  }
  bool Assign(GameObject* target) override {
    if (!target) {
      ref_.reset();
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      ref_ = Ref<T>(target);
      return true;
    } else {
      T* c = target->GetComponent<T>();
      if (!c) return false;
      // Interfaces are not Objects; the life comes from the component behind them.
      auto* asComponent = dynamic_cast<Component*>(c);
      ref_ = Ref<T>(c, asComponent ? asComponent->life() : target->life());
      return true;
    }
  }
  GameObject* Target() const override {
    T* t = ref_.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return t;
    else if (auto* c = dynamic_cast<Component*>(t)) return &c->gameObject();
    else return nullptr;
  }

 private:
  Ref<T>& ref_;
};

template <class T>
class ListSlotOf final : public ListSlot {
 public:
  explicit ListSlotOf(std::vector<T>& list) : list_(list) {}
  size_t Size() const override { return list_.size(); }
  void Resize(size_t n) override { list_.resize(n); }
  void VisitElement(size_t i, Fields& f) override { f.field("", list_[i]); }

 private:
  std::vector<T>& list_;
};

// std::vector<bool> hands out proxies; visit through a temporary.
template <>
inline void ListSlotOf<bool>::VisitElement(size_t i, Fields& f) {
  bool b = list_[i];
  f.field("", b);
  list_[i] = b;
}

template <class T>
class RecordSlotOf final : public RecordSlot {
 public:
  explicit RecordSlotOf(T& record) : record_(record) {}
  void Visit(Fields& f) override { record_.Reflect(f); }

 private:
  T& record_;
};

template <class T>
class AssetSlotOf final : public AssetSlot {
 public:
  explicit AssetSlotOf(Asset<T>& asset) : asset_(asset) {}
  const char* kind() const override { return T::kAssetKind; }
  std::string name() const override { return asset_.name(); }
  bool Load(std::string_view name, std::string& error) override { return asset_.Load(name, error); }
  void Clear() override { asset_ = Asset<T>(); }

 private:
  Asset<T>& asset_;
};

template <class T>
void Fields::field(std::string_view name, Ref<T>& ref) {
  RefSlotOf<T> slot(ref);
  field(name, static_cast<RefSlot&>(slot));
}
template <class T>
void Fields::field(std::string_view name, std::vector<T>& list) {
  ListSlotOf<T> slot(list);
  field(name, static_cast<ListSlot&>(slot));
}
template <class T>
  requires Reflectable<T>
void Fields::field(std::string_view name, T& record) {
  RecordSlotOf<T> slot(record);
  field(name, static_cast<RecordSlot&>(slot));
}
template <class T>
void Fields::field(std::string_view name, Asset<T>& asset) {
  AssetSlotOf<T> slot(asset);
  field(name, static_cast<AssetSlot&>(slot));
}

}  // namespace lf::platform

// One reflected field named after its member: LF_FIELD(f, speed) is
// LF_FIELD(f, speed).
#define LF_FIELD(fields, member) (fields).field(#member, member)
