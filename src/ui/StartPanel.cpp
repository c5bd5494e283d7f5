/*
 * Switches the HUD's tutorial and start objects by the stored tutorial step, keeping no state of
 * its own and working on the UIManager passed in. StartGame moves the step from 0 to 1, so the
 * next ShowForTutorialStep takes the other choice.
 */
#include "ui/StartPanel.h"

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Format.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Text.h"
#include "ui/HudLinks.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(StartPanel)

void StartPanel::ShowForTutorialStep(UIManager& hud) {
  const int step = DB::TutorialStep();
  for (const auto& hint : hud.TutorialObjs) hud::SetActive(hint, step == 0);
  // A step other than 0 or 1 hides both lists.
  for (const auto& control : hud.Tut_OrigianlObjs) hud::SetActive(control, step == 1);
}

void StartPanel::ShowInstructions(UIManager& hud) {
  if (!hud.targetInstrution_txt) return;
  hud.targetInstrution_txt->SetText(platform::Format(
      "<size=110>Difficulty <color=yellow>{}</color></size>\n\n"
      "Interact With <color=orange>Highlighted</color> Objects.\n\n"
      "Collect <color=#00FF00>${}</color> worth of Items.\n\n"
      "<size=110>Do not get <color=red>Caught</color></size>",
      hud.progressionName, hud.targetCash));
}

void StartPanel::StartGame(UIManager& hud) {
  if (DB::TutorialStep() == 0) DB::TutorialStep(1);
  hud::SetActive(hud.StartCanvas, false);
  const auto& controls = hud.Tut_OrigianlObjs;
  if (!controls.empty() && controls[0])
    if (auto* joystick = controls[0]->GetComponentInChildren<platform::Joystick>(true)) joystick->SetEnabled(true);
  // Entries 2 and 3 are picked by position, so the order of the scene's list matters; a shorter
  // list is tolerated.
  for (size_t i : {size_t(2), size_t(3)})
    if (i < controls.size()) hud::SetActive(controls[i], true);
  if (SFX::ins) SFX::ins->Play(SFX::ins->click_clip);
}

}  // namespace lf
