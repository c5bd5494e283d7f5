/*
 * Checks the last used device on enabling and on each update, and copies the matching text into
 * the label beside it.
 */
#include "platform/input/DeviceText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Text.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(DeviceText)

void DeviceText::Reflect(Fields& f) {
  LF_FIELD(f, keyboardText);
  LF_FIELD(f, gamepadText);
  LF_FIELD(f, touchText);
}

void DeviceText::Refresh() {
  auto* controls = gameObject().runtime().Get<TouchControls>();
  auto* label = GetComponent<Text>();
  if (!controls || !label) return;
  const std::string* wanted = &keyboardText;
  if (controls->lastDevice() == TouchControls::Device::Gamepad) wanted = &gamepadText;
  if (controls->lastDevice() == TouchControls::Device::Touch) wanted = &touchText;
  // Comparing first means SetText runs only when the wanted text differs, not on every update.
  if (!wanted->empty() && label->text != *wanted) label->SetText(*wanted);
}

}  // namespace lf::platform
