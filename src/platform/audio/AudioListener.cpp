/*
 * Looks up the current listener afresh on each call by scanning the runtime's listeners, so no
 * cached pointer can go stale.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(AudioListener)

AudioListener* AudioListener::Active(Runtime& rt) {
  for (AudioListener* l : rt.FindAll<AudioListener>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace lf::platform
