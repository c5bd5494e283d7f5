#pragma once
// The end screens: the win or death card with the level's name and target,
// the results under it (the cash earned, the double-reward offer) and the
// next button, whose arrival freezes the level behind the card.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Text;
}

namespace lf {

class UIManager;

class EndScreens : public platform::Behaviour {
  LF_COMPONENT(EndScreens)
 public:
  void Reflect(platform::Fields& f) override;

  // Fills the cards from the HUD's level (its progression's name, target
  // and collected cash) and shows the win or the death card.
  void Show(UIManager& hud, bool won);
  // Shows or hides the next button; time stands while it is shown.
  void EndNextBtnAppear(bool status);

 private:
  std::vector<platform::Ref<platform::Text>> progTexts;
  std::vector<platform::Ref<platform::Text>> lootTexts;
  platform::Ref<platform::GameObject> endNextBtn;
};

}  // namespace lf
