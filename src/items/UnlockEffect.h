#pragma once
// The effect a lock plays as it opens: its object is switched on afresh, so
// an animator on it starts over in its default state.
namespace lf::platform {
class GameObject;
}

namespace lf {

// Nothing happens without an effect.
void PlayUnlockEffect(platform::GameObject* effect);

}  // namespace lf
