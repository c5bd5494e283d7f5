#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Camera)

void Camera::Reflect(Fields& f) {
  f.field("fieldOfView", fieldOfView);
  f.field("nearClipPlane", nearClipPlane);
  f.field("farClipPlane", farClipPlane);
  f.field("backgroundColor", backgroundColor);
  f.field("depth", depth);
}

}  // namespace lf::platform
