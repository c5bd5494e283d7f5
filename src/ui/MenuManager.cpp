#include "ui/MenuManager.h"

#include <string>

#include "ads/Ads.h"
#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/StoredRange.h"

namespace lf {

using platform::GameObject;

LF_REGISTER_COMPONENT(MenuManager)

namespace {

void ShowSimpleBanner() {
  if (Ads::ins) Ads::ins->ShowBanner(Ads::AdSize::Banner());
}

}  // namespace

void MenuManager::Reflect(platform::Fields& f) {
  LF_FIELD(f, loadingCanvas);
  LF_FIELD(f, cashText);
  LF_FIELD(f, modes);
}

void MenuManager::Methods(platform::MethodTable<MenuManager>& m) { m.add("SetMode", &MenuManager::SetMode); }

void MenuManager::Start() {
  gameObject().runtime().time().timeScale = 1;
  UpdateCash(0);
  SetModes();
  ShowSimpleBanner();
}

void MenuManager::UpdateCash(int amount) {
  // Opening the menu adds nothing and writes nothing, so a damaged balance
  // is shown as none but stays in the store as it is.
  if (amount != 0) DB::Cash(StoredRange::Cash() + amount);
  if (cashText) cashText->SetText(std::to_string(StoredRange::Cash()));
}

void MenuManager::SetModes() {
  // The menu holds one button per mode of the level, so their number is the
  // bound the level upgrade unlocks modes up to.
  DB::TotalModes(int(modes.size()));
  // Below 0 even the first building would be shut: read as none unlocked.
  const int unlocked = StoredRange::Int("UnlockedModes", DB::UnlockedModes(), 0, StoredRange::kNoLimit, 0);
  for (size_t i = 0; i < modes.size(); ++i) {
    platform::Button* button = modes[i].get();
    if (!button) continue;
    button->SetInteractable(int(i) <= unlocked);
    GameObject* markers = button->gameObject().child(1);
    if (!markers) continue;
    for (size_t k = 0; k < markers->childCount(); ++k) {
      GameObject* lit = markers->child(k)->child(0);
      if (lit) lit->SetActive(int(k) < DB::ModeProgress(int(i), false, 0));
    }
  }
}

void MenuManager::SetMode(int modeId) {
  DB::ModeID(modeId);
  if (SFX::ins) SFX::ins->Play(SFX::ins->click_clip);
  if (loadingCanvas) loadingCanvas->SetActive(true);
}

}  // namespace lf
