#pragma once
// The stamina bar: its width is the stamina left. It drains while the
// player sprints and refills at rest, turns red when low, and hides while
// full. Whether sprinting is allowed follows the width: lost at empty,
// back once the refilling bar is two wide.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Image;
class RectTransform;
}  // namespace lf::platform

namespace lf {

class StaminaBar : public platform::Behaviour {
  LF_COMPONENT(StaminaBar)
 public:
  void Reflect(platform::Fields& f) override;

  // The full width (the bar's width in the scene) and the bar's image.
  void GetSprintFillData();
  // One physics step of `step` seconds at `rate` (below 0 drains, above 0
  // refills); returns whether sprinting is allowed afterwards, given
  // `hasStamina` before it.
  bool PlayerSprinting(float rate, float step, bool hasStamina);
  // Takes the bar off the screen (at the end of the level).
  void Hide();

 private:
  void UpdateSprintBarColor(platform::Color colorOutline, platform::Color colorBar);
  void UpdateSprintProperties(bool flag, float width, bool& hasStamina);

  platform::Ref<platform::Image> sprintBarContainerImg;
  platform::Ref<platform::RectTransform> sprintBar;
  platform::Ref<platform::Image> sprintBarImg;
  float sprintBarFillTarget = 0;
};

}  // namespace lf
