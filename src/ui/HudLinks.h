#pragma once
// Helpers for the HUD's parts, whose scene references a designer may leave
// empty: each skips what is missing.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lf::hud {

inline void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
platform::GameObject* ObjectOf(const platform::Ref<T>& component) {
  return component ? &component->gameObject() : nullptr;
}

template <class T>
platform::Ref<T> ComponentOn(platform::GameObject* object) {
  return object ? platform::Ref<T>(object->GetComponent<T>()) : platform::Ref<T>();
}

}  // namespace lf::hud
