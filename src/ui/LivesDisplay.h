#pragma once
// The player's lives and the damage overlay: each hit flashes the overlay,
// deepens its red edge and takes one life icon away; the last one plays the
// death and shows how the player was caught.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Text;
class Image;
class Animator;
}  // namespace lf::platform

namespace lf {

class LivesDisplay : public platform::Behaviour {
  LF_COMPONENT(LivesDisplay)
 public:
  void Reflect(platform::Fields& f) override;

  // Looks up the death text: the label on the overlay's second child.
  void FindParts();
  // A hit with `livesLeft` lives left (below 0 is reported and shown as 0).
  void ShowHit(int livesLeft);
  void ShowDeathText(const std::string& text);

 private:
  platform::Ref<platform::GameObject> playerLivesContainer;
  platform::Ref<platform::Animator> playerDamageEffectMaskAnim;
  platform::Ref<platform::Image> playerDamageEffectImg;
  platform::Ref<platform::Text> playerDeathText;
};

}  // namespace lf
