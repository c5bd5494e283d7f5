#pragma once
// A view into the scene from its object's world position and rotation
// (looking along the object's forward). Of the active cameras, the one
// with the highest depth draws the frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Camera : public Component {
  LF_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 500;
  Color backgroundColor{0.05f, 0.06f, 0.08f, 1};
  int depth = 0;

  void Reflect(Fields& f) override;
};

}  // namespace lf::platform
