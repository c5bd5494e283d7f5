/*
 * Puts the given text and colour on the label and hands the flag to its animator. Show does not
 * look the animator up itself, so FindParts must have run unless one is linked.
 */
#include "ui/PlayerStateLabel.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "ui/HudLinks.h"

namespace lf {

LF_REGISTER_COMPONENT(PlayerStateLabel)

void PlayerStateLabel::Reflect(platform::Fields& f) {
  LF_FIELD(f, playerStateText);
  LF_FIELD(f, playerStateTextAnim);
}

void PlayerStateLabel::FindParts() {
  playerStateTextAnim = hud::ComponentOn<platform::Animator>(hud::ObjectOf(playerStateText));
}

void PlayerStateLabel::Show(bool stateChange, const std::string& stateName, platform::Color textColor) {
  if (playerStateText) {
    playerStateText->SetText(stateName);
    playerStateText->SetColor(textColor);
  }
  // The text above changes even when this is false.
  if (playerStateTextAnim) playerStateTextAnim->SetBool("Show", stateChange);
}

}  // namespace lf
