#pragma once
// The ears of the scene, on the camera's object: sounds played at a place
// in the world are heard louder the nearer they are to it, and from its
// left or right.
#include "platform/core/Component.h"

namespace lf::platform {

class Runtime;

class AudioListener : public Component {
  LF_COMPONENT(AudioListener)
 public:
  // The first active and enabled listener of the runtime, or null.
  static AudioListener* Active(Runtime& rt);
};

}  // namespace lf::platform
