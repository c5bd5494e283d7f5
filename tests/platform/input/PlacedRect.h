#pragma once
// A child object with a rect placed by anchors, position and size, for the
// HUDs the input tests build in code.
#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace lf::test {

inline platform::GameObject* PlacedRect(platform::Runtime& rt, platform::GameObject* parent, const std::string& name,
                                        platform::Vec2 aMin, platform::Vec2 aMax, platform::Vec2 pos,
                                        platform::Vec2 size) {
  platform::GameObject* o = rt.CreateObject(name, parent);
  auto* r = o->AddComponent<platform::RectTransform>();
  r->anchorMin = aMin;
  r->anchorMax = aMax;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return o;
}

}  // namespace lf::test
