#pragma once
// Ref<T>: the one handle for references between components, to scene objects
// and for the singletons' `ins`. It reads as absent (false, nullptr) once the
// engine has destroyed its target.
#include <memory>

#include "platform/core/Object.h"

namespace lf::platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From anything derived from Object (a component or a scene object).
  template <class U>
    requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
  Ref(U* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  // For interface types: the pointer and the life of the object that implements it.
  Ref(T* target, std::shared_ptr<Life> life) : ptr_(target), life_(std::move(life)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.lifeToken()) {}

  T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // Raw parts, for conversions and reflection; prefer get().
  T* raw() const { return ptr_; }
  const std::shared_ptr<Life>& lifeToken() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace lf::platform
