/*
 * Turns a count of remaining lives into an animation, an overlay opacity and one icon less. The
 * death text goes to a label that FindParts takes from the overlay's children.
 */
#include "ui/LivesDisplay.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/HudLinks.h"

namespace lf {

LF_REGISTER_COMPONENT(LivesDisplay)

void LivesDisplay::Reflect(platform::Fields& f) {
  LF_FIELD(f, playerLivesContainer);
  LF_FIELD(f, playerDamageEffectMaskAnim);
  LF_FIELD(f, playerDamageEffectImg);
  LF_FIELD(f, playerDeathText);
}

void LivesDisplay::FindParts() {
  platform::GameObject* overlay = hud::ObjectOf(playerDamageEffectMaskAnim);
  playerDeathText = hud::ComponentOn<platform::Text>(overlay ? overlay->child(1) : nullptr);
}

void LivesDisplay::ShowHit(int livesLeft) {
  if (livesLeft < 0) {
    platform::Log::Error("HUD: PlayerHealthUpdate got {} lives left; showing the last hit", livesLeft);
    // Keeps the divisor below at 1 or more (-1 would make it 0) and the icon index from wrapping
    // to a huge unsigned number.
    livesLeft = 0;
  }
  if (playerDamageEffectMaskAnim) {
    playerDamageEffectMaskAnim->SetBool("isPlayerDead", livesLeft == 0);
    playerDamageEffectMaskAnim->Play("Damage");
  }
  // With three lives: a third opaque after the first hit, half after the
  // second, fully after the third.
  if (playerDamageEffectImg) playerDamageEffectImg->SetColor(platform::Color(1, 1, 1, 1.0f / float(livesLeft + 1)));
  // Icons count from 0, so the one at `livesLeft` is the life just lost: with 2 left of three, the
  // icon at index 2 goes.
  if (playerLivesContainer)
    if (platform::GameObject* icon = playerLivesContainer->child(size_t(livesLeft))) icon->SetActive(false);
}

void LivesDisplay::ShowDeathText(const std::string& text) {
  if (playerDeathText) playerDeathText->SetText(text);
}

}  // namespace lf
