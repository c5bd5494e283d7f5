#pragma once
// The buttons of a house ad (close, the call to action, a banner tap):
// their onClick calls this component's operations, which run what the
// network set up.
#include <functional>

#include "platform/core/Component.h"

namespace lf::platform {
template <class T>
class MethodTable;
}

namespace lf::platform::ads {

class HouseAdControl : public Behaviour {
  LF_COMPONENT(HouseAdControl)
 public:
  std::function<void()> onClose;
  std::function<void()> onAction;

  void Close() {
    if (onClose) onClose();
  }
  void Action() {
    if (onAction) onAction();
  }
  static void Methods(MethodTable<HouseAdControl>& m);
};

}  // namespace lf::platform::ads
