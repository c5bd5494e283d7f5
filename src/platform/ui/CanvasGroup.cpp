#include "platform/ui/CanvasGroup.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(CanvasGroup)

namespace {
// An "opacity" track on an object without a group makes one.
const bool kOpacityFallback = [] {
  Animator::SetPropertyFallback("opacity", [](GameObject& o) -> AnimatedProperties* {
    return o.AddComponent<CanvasGroup>();
  });
  return true;
}();
}  // namespace

void CanvasGroup::Reflect(Fields& f) {
  f.field("alpha", alpha);
  f.field("blocksRaycasts", blocksRaycasts);
}

bool CanvasGroup::SetAnimated(std::string_view property, const Vec4& value) {
  if (property != "opacity") return false;
  alpha = Clamp01(value.x);
  return true;
}

float CanvasGroup::OpacityAt(const GameObject& object) {
  float a = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace lf::platform
