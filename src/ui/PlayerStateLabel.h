#pragma once
// The player-state label in the middle of the view ("Hidden", "Caution!",
// "Danger!!"): its text and colour, and its animator's "Show" flag, which
// lets it appear or fade.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Text;
class Animator;
}  // namespace lf::platform

namespace lf {

class PlayerStateLabel : public platform::Behaviour {
  LF_COMPONENT(PlayerStateLabel)
 public:
  void Reflect(platform::Fields& f) override;

  // Looks up the animator on the label's object.
  void FindParts();
  void Show(bool stateChange, const std::string& stateName, platform::Color textColor);

 private:
  platform::Ref<platform::Text> playerStateText;
  platform::Ref<platform::Animator> playerStateTextAnim;
};

}  // namespace lf
