#pragma once
// Checks shared by the layout tests of the generated screens and the HUD.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace lf::test {

// `o` and everything under it, parents first.
inline void Collect(platform::GameObject& o, std::vector<platform::GameObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) Collect(*c, out);
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every laid-out object in `objects` lies inside its canvas (to half a
// pixel). With `everyOnACanvas`, one laid out under no canvas fails too;
// otherwise it is passed over.
inline void ExpectInsideTheirCanvases(const std::vector<platform::GameObject*>& objects, bool everyOnACanvas) {
  for (platform::GameObject* o : objects) {
    auto* r = o->GetComponent<platform::RectTransform>();
    if (!r) continue;
    if (!r->canvas()) {
      if (everyOnACanvas) ADD_FAILURE() << o->path() << " is laid out under no canvas";
      continue;
    }
    const platform::Rect rect = r->rect();
    const platform::Vec2 canvas = r->canvas()->size();
    EXPECT_GE(rect.x, -0.5f) << o->path();
    EXPECT_GE(rect.y, -0.5f) << o->path();
    EXPECT_LE(rect.x + rect.width, canvas.x + 0.5f) << o->path();
    EXPECT_LE(rect.y + rect.height, canvas.y + 0.5f) << o->path();
  }
}

}  // namespace lf::test
