#include "ui/Loading.h"

#include <algorithm>

#include "ads/Ads.h"
#include "platform/core/AppVersion.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lf {

using platform::Log;

LF_REGISTER_COMPONENT(Loading)

namespace {

// The tip moves on at these fills, and the bar is done at the last one.
constexpr float kSecondTipAt = 0.5f;
constexpr float kThirdTipAt = 0.8f;
constexpr float kDoneAt = 0.9f;
// The bar's pace: a run takes 90 / (physics step time x fillSpeed) frames.
constexpr float kFillPerStepSecond = 1.0f / 100.0f;
// The first scene asks for no banner while it loads.
constexpr const char* kFirstScene = "Splash";

// ---- ad connection points -----------------------------------------------
// Both banners while the screen shows (the medium rectangle first), both
// hidden when it is done; each call skipped while there is no ad manager.
void ShowBothBanners() {
  if (Ads::ins) Ads::ins->ShowBanner(Ads::AdSize::MediumRectangle());
  if (Ads::ins) Ads::ins->ShowBanner(Ads::AdSize::Banner());
}
void HideBothBanners() {
  if (Ads::ins) Ads::ins->HideBanner(Ads::AdSize::Banner());
  if (Ads::ins) Ads::ins->HideBanner(Ads::AdSize::MediumRectangle());
}

}  // namespace

void Loading::Reflect(platform::Fields& f) {
  LF_FIELD(f, loadingSlider);
  LF_FIELD(f, versionTxt);
  LF_FIELD(f, instructText);
  LF_FIELD(f, loadScene);
  LF_FIELD(f, SceneToLoad);
  LF_FIELD(f, fillSpeed);
  LF_FIELD(f, instructions);
  LF_FIELD(f, filling);
  LF_FIELD(f, isSceneLoading);
  LF_FIELD(f, insNumber);
}

std::string Loading::TipText(int index) const {
  if (instructions.empty()) return "";
  const int last = int(instructions.size()) - 1;
  const std::string& tip = instructions[size_t(std::clamp(index, 0, last))];
  return "<color=#FFA313>Tip:</color> <color=#FFFFFF>" + tip + "</color>";
}

void Loading::ShowTip(int index) {
  if (instructText) instructText->SetText(TipText(index));
}

void Loading::OnEnable() {
  filling = true;
  isSceneLoading = false;
  fill_ = 0;
  if (loadingSlider) loadingSlider->SetFillAmount(0);
  if (versionTxt) versionTxt->SetText("v" + std::string(platform::AppVersion()));

  // Three tips give each run a first tip and the two that follow it. With
  // fewer there is no range to draw from: start at the first and show what
  // there is.
  const int tips = int(instructions.size());
  if (tips >= 3) {
    insNumber = gameObject().runtime().random().Range(0, tips - 2);
  } else {
    insNumber = 0;
    if (!warnedFewTips_) {
      warnedFewTips_ = true;
      Log::Warning("Loading on \"{}\": {} tips where three are expected; showing what there is",
                   gameObject().path(), tips);
    }
  }
  ShowTip(insNumber);

  if (gameObject().runtime().activeSceneName() != kFirstScene) ShowBothBanners();
}

void Loading::LateUpdate() {
  if (isSceneLoading) return;
  if (filling) {
    // The fill is kept here too, so a screen without a bar still finishes.
    fill_ += gameObject().runtime().time().fixedDeltaTime * kFillPerStepSecond * fillSpeed;
    if (loadingSlider) loadingSlider->SetFillAmount(fill_);
    if (fill_ >= kSecondTipAt) ShowTip(insNumber + 1);
    if (fill_ >= kThirdTipAt) ShowTip(insNumber + 2);
    if (fill_ >= kDoneAt) filling = false;
    return;
  }
  HideBothBanners();
  isSceneLoading = true;
  if (loadScene) {
    gameObject().runtime().LoadScene(SceneToLoad);
  } else {
    gameObject().SetActive(false);
  }
}

}  // namespace lf
