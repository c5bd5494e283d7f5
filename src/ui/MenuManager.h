#pragma once
// The main menu: the cash balance, one button per mode (only unlocked modes
// can be pressed, each with markers for the levels done in it) and, when a
// mode is chosen, the menu's loading screen into the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Button;
class Text;
}  // namespace lf::platform

namespace lf {

class MenuManager : public platform::Behaviour {
  LF_COMPONENT(MenuManager)
 public:
  // Bound to the mode buttons, each passing its mode index.
  void SetMode(int modeId);

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<MenuManager>& m);

 protected:
  void Start() override;

 private:
  void UpdateCash(int amount);
  void SetModes();

  platform::Ref<platform::GameObject> loadingCanvas;
  platform::Ref<platform::Text> cashText;
  std::vector<platform::Ref<platform::Button>> modes;
};

}  // namespace lf
