/*
 * Copies the level's results from the HUD it is handed into its own labels and the HUD's, then
 * turns one end card on and the other off. The next button is a separate step, which also stops or
 * restarts the runtime's clock.
 */
#include "ui/EndScreens.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "ui/HudLinks.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(EndScreens)

void EndScreens::Reflect(platform::Fields& f) {
  LF_FIELD(f, progTexts);
  LF_FIELD(f, lootTexts);
  LF_FIELD(f, endNextBtn);
}

void EndScreens::Show(UIManager& hud, bool won) {
  for (const auto& label : progTexts)
    if (label) label->SetText(hud.progressionName);
  for (const auto& label : lootTexts)
    if (label) label->SetText(std::to_string(hud.targetCash));
  if (hud.totalText) hud.totalText->SetText(std::to_string(hud.tarAchieved));
  // Doubling nothing gives nothing: a level left with no cash offers no
  // video for it.
  if (hud.tarAchieved <= 0) hud::SetActive(hud.doubleRewardAdBar, false);
  hud::SetActive(hud.DeathCanvas, !won);
  hud::SetActive(hud.WinCanvas, won);
}

void EndScreens::EndNextBtnAppear(bool status) {
  hud::SetActive(endNextBtn, status);
  // Set even when no button is linked; hiding puts the scale at 1, whatever it was before.
  gameObject().runtime().time().timeScale = status ? 0.0f : 1.0f;
}

}  // namespace lf
