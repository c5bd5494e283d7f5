/*
 * Combines the stored colour with tint and group opacity on each query and leaves the stored
 * colour unchanged; animation writes to the stored colour, so its effect remains after the
 * animation ends.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/ui/CanvasGroup.h"

namespace lf::platform {

void Graphic::ReflectGraphic(Fields& f) {
  LF_FIELD(f, color);
  LF_FIELD(f, raycastTarget);
}

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::OpacityAt(gameObject());
  return c;
}

bool Graphic::SetAnimated(std::string_view property, const Vec4& value) {
  if (property == "color") {
    color = value;
    return true;
  }
  if (property == "alpha") {
    color.a = value.x;
    return true;
  }
  return false;
}

}  // namespace lf::platform
