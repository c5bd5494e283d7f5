/*
 * Combines the opacity and raycast settings of nested groups by walking from an object up through
 * its parents. Animators write alpha through SetAnimated.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(CanvasGroup)

namespace {
// An "opacity" track on an object without a group makes one.
const bool kOpacityFallback = [] {
  // Runs while the constant is initialised, so registering the fallback needs no separate call.
  Animator::SetPropertyFallback("opacity", [](GameObject& o) -> AnimatedProperties* {
    return o.AddComponent<CanvasGroup>();
  });
  return true;
}();
}  // namespace

void CanvasGroup::Reflect(Fields& f) {
  LF_FIELD(f, alpha);
  LF_FIELD(f, blocksRaycasts);
}

// False tells the caller that the property is not handled here. Opacity is clamped, so 1.3 is
// stored as 1.
bool CanvasGroup::SetAnimated(std::string_view property, const Vec4& value) {
  if (property != "opacity") return false;
  alpha = Clamp01(value.x);
  return true;
}

namespace {
// Every enabled group on `object` and above it, nearest first.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->alive() && g->enabled()) visit(*g);
}
}  // namespace

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. With no enabled group the result stays 1.
float CanvasGroup::OpacityAt(const GameObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

// One enabled group with blocksRaycasts off decides the result; a nearer group cannot turn
// blocking back on.
bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

}  // namespace lf::platform
