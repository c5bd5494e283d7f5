#include "ui/StaminaBar.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/HudLinks.h"

namespace lf {

using platform::Color;
namespace Colors = platform::Colors;

LF_REGISTER_COMPONENT(StaminaBar)

namespace {
// The bar turns red below this fraction of its full width...
constexpr float kLowStaminaFraction = 0.3f;
// ...and its frame too at or below this fraction of that.
constexpr float kEmptyStaminaFraction = 0.1f;
// Sprinting comes back once the refilling bar is this wide.
constexpr float kStaminaRecoveryWidth = 2;
}  // namespace

void StaminaBar::Reflect(platform::Fields& f) {
  LF_FIELD(f, sprintBarContainerImg);
  LF_FIELD(f, sprintBar);
  LF_FIELD(f, sprintBarImg);
  LF_FIELD(f, sprintBarFillTarget);
}

void StaminaBar::GetSprintFillData() {
  if (!sprintBar) return;
  sprintBarFillTarget = sprintBar->width();
  sprintBarImg = hud::ComponentOn<platform::Image>(hud::ObjectOf(sprintBar));
}

bool StaminaBar::PlayerSprinting(float rate, float step, bool hasStamina) {
  platform::GameObject* container = hud::ObjectOf(sprintBarContainerImg);
  if (container) container->SetActive(true);
  if (!sprintBar) return hasStamina;

  const float w = sprintBar->width() + step * rate * 100;
  sprintBar->SetWidth(w);

  // The colours follow the width before it is held to the bar's range.
  const float low = sprintBarFillTarget * kLowStaminaFraction;
  if (w < low) {
    UpdateSprintBarColor(Colors::White, Colors::Red);
    if (w <= low * kEmptyStaminaFraction) UpdateSprintBarColor(Colors::Red, Colors::Red);
  } else {
    UpdateSprintBarColor(Colors::White, Colors::White);
  }

  if (w <= 0) {
    UpdateSprintProperties(false, 0, hasStamina);
  } else if (w >= sprintBarFillTarget) {
    UpdateSprintProperties(true, sprintBarFillTarget, hasStamina);
    if (container) container->SetActive(false);
  } else if (w >= kStaminaRecoveryWidth) {
    hasStamina = true;
  }
  return hasStamina;
}

void StaminaBar::Hide() {
  if (platform::GameObject* container = hud::ObjectOf(sprintBarContainerImg)) container->SetActive(false);
}

void StaminaBar::UpdateSprintBarColor(Color colorOutline, Color colorBar) {
  if (sprintBarContainerImg) sprintBarContainerImg->SetColor(colorOutline);
  if (sprintBarImg) sprintBarImg->SetColor(colorBar);
}

void StaminaBar::UpdateSprintProperties(bool flag, float width, bool& hasStamina) {
  hasStamina = flag;
  if (sprintBar) sprintBar->SetWidth(width);
}

}  // namespace lf
