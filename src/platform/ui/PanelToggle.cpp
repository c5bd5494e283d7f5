/*
 * Switches its own object on or off and offers the three actions by name through a method table,
 * so they can be bound without calling the class directly.
 */
#include "platform/ui/PanelToggle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(PanelToggle)

void PanelToggle::Methods(MethodTable<PanelToggle>& m) {
  m.add("Show", &PanelToggle::Show);
  m.add("Hide", &PanelToggle::Hide);
  m.add("Toggle", &PanelToggle::Toggle);
}

void PanelToggle::Show() { gameObject().SetActive(true); }
void PanelToggle::Hide() { gameObject().SetActive(false); }
void PanelToggle::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

}  // namespace lf::platform
