#pragma once
// Opens and closes the panel it sits on, for buttons elsewhere in the scene
// ("Settings" on the menu, "Close" on the panel itself).
#include "platform/core/Component.h"

namespace lf::platform {

template <class T>
class MethodTable;

class PanelToggle : public Behaviour {
  LF_COMPONENT(PanelToggle)
 public:
  void Show();
  void Hide();
  void Toggle();

  static void Methods(MethodTable<PanelToggle>& m);
};

}  // namespace lf::platform
