/*
 * Pairs the hide with the show: OnEnable notes in bannerHidden_ that it hid the banner, and
 * OnDisable acts on that note once.
 */
#include "ui/SettingsOverPause.h"

#include "ads/Ads.h"
#include "platform/core/GameObject.h"
#include "ui/UIManager.h"

namespace lf {

LF_REGISTER_COMPONENT(SettingsOverPause)

namespace {

bool LevelPaused() {
  UIManager* ui = UIManager::ins.get();
  return ui && ui->PauseCanvas && ui->PauseCanvas->activeInHierarchy();
}

}  // namespace

void SettingsOverPause::OnEnable() {
  if (!LevelPaused() || !Ads::ins) return;
  Ads::ins->HideBanner(platform::ads::AdSize::MediumRectangle());
  bannerHidden_ = true;
}

void SettingsOverPause::OnDisable() {
  if (!bannerHidden_) return;
  bannerHidden_ = false;
  // If the pause canvas is already inactive here, the banner stays hidden.
  if (LevelPaused() && Ads::ins) Ads::ins->ShowBanner(platform::ads::AdSize::MediumRectangle());
}

}  // namespace lf
