#pragma once
// A hit volume: its entry into the player's collider costs a life. It also
// carries the words and sound of the death it causes.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace lf {

class Damager : public platform::Behaviour {
  LF_COMPONENT(Damager)
 public:
  std::string deathText = "Dead";
  platform::SoundClip deathSound;

  void Reflect(platform::Fields& f) override;
};

}  // namespace lf
