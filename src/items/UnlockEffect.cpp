/*
 * Restarts an effect by switching its object off and on again.
 */
#include "items/UnlockEffect.h"

#include "platform/core/GameObject.h"

namespace lf {

void PlayUnlockEffect(platform::GameObject* effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

}  // namespace lf
