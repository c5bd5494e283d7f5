/*
 * Registers the camera as a component and lists its view settings as fields; it computes nothing
 * itself.
 */
#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(Camera)

void Camera::Reflect(Fields& f) {
  LF_FIELD(f, fieldOfView);
  LF_FIELD(f, nearClipPlane);
  LF_FIELD(f, farClipPlane);
  LF_FIELD(f, backgroundColor);
  LF_FIELD(f, depth);
}

}  // namespace lf::platform
