/*
 * Walks the children in order with a running x and rewrites each one's anchors, pivot and
 * position, so values set there by hand are overwritten.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Reflect(Fields& f) {
  LF_FIELD(f, spacing);
  LF_FIELD(f, paddingLeft);
}

void HorizontalLayoutGroup::Arrange() {
  float x = paddingLeft;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* r = child->GetComponent<RectTransform>();
    if (!r) continue;
    // Each child hangs from the row's left edge, centred vertically.
    r->anchorMin = r->anchorMax = Vec2(0, 0.5f);
    r->pivot = Vec2(0, 0.5f);
    r->anchoredPosition = Vec2(x, 0);
    // Both anchors share one x, so sizeDelta.x is the width: padding 10, spacing 5 and a first
    // child 100 wide put the second at 115.
    x += r->sizeDelta.x + spacing;
  }
}

}  // namespace lf::platform
