#pragma once
// Places the active children of its object in a row, left to right in the
// order of the children, each `spacing` canvas units after the one before.
// Hidden children take no room, so a row of slots closes up when one hides.
#include "platform/core/Component.h"

namespace lf::platform {

class HorizontalLayoutGroup : public Behaviour {
  LF_COMPONENT(HorizontalLayoutGroup)
 public:
  float spacing = 0;
  float paddingLeft = 0;

  void Reflect(Fields& f) override;
  // Lays the row out now; it is also done after every frame's updates.
  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
};

}  // namespace lf::platform
