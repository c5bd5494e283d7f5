#pragma once
// Something drawn on a canvas with a colour: the common part of Text and
// Image. The colour is multiplied by the opacity of every CanvasGroup above.
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Graphic : public Behaviour, public AnimatedProperties {
 public:
  Color color{1, 1, 1, 1};
  // Whether a pointer hitting this graphic stops there (a panel background
  // shields the controls under it). Pointer handlers above it get the press.
  bool raycastTarget = true;
  // Multiplies the colour when drawn; a Button sets it for its states.
  Color tint{1, 1, 1, 1};

  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  // The colour as drawn: colour times tint times the opacity of the groups above.
  Color EffectiveColor() const;

  // "color" (all four channels) and "alpha" (x).
  bool SetAnimated(std::string_view property, const Vec4& value) override;

 protected:
  void ReflectGraphic(Fields& f);
};

}  // namespace lf::platform
