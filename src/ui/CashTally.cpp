/*
 * Writes the running total on a label the caller passes in, then shows the gain through its own
 * label and the animator beside it, which is looked up on first need if none is linked.
 */
#include "ui/CashTally.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"
#include "ui/HudLinks.h"

namespace lf {

LF_REGISTER_COMPONENT(CashTally)

void CashTally::Reflect(platform::Fields& f) {
  LF_FIELD(f, addCash_txt);
  LF_FIELD(f, addCashTxtAnim);
}

void CashTally::FindParts() { addCashTxtAnim = hud::ComponentOn<platform::Animator>(hud::ObjectOf(addCash_txt)); }

void CashTally::Show(platform::Text* tally, int collected, int target, int gain) {
  if (tally) tally->SetText(platform::Format("{} / <color=#FFDD23>{}</color>", collected, target));
  // A gain of 0 or less still refreshes the total but leaves the pop-up alone.
  if (gain <= 0) return;
  if (addCash_txt) addCash_txt->SetText(platform::Format("+{}", gain));
  if (!addCashTxtAnim) FindParts();
  if (addCashTxtAnim) addCashTxtAnim->Play("Add");
}

}  // namespace lf
