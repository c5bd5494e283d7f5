#pragma once
// The cash tally over the level: collected cash against the target, and the
// "+gain" pop-up that every gain restarts.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Text;
class Animator;
}  // namespace lf::platform

namespace lf {

class CashTally : public platform::Behaviour {
  LF_COMPONENT(CashTally)
 public:
  void Reflect(platform::Fields& f) override;

  // Looks up the pop-up's animator on its label's object.
  void FindParts();
  // Writes "collected / target" on `tally` and, for a gain above 0, pops
  // "+gain" from the beginning of its animation.
  void Show(platform::Text* tally, int collected, int target, int gain);

 private:
  platform::Ref<platform::Text> addCash_txt;
  platform::Ref<platform::Animator> addCashTxtAnim;
};

}  // namespace lf
