#include "ui/UIManager.h"

#include "ads/ADDelay.h"
#include "ads/Ads.h"
#include "audio/SFX.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace lf {

using platform::Animator;
using platform::Color;
using platform::Format;
using platform::GameObject;
using platform::Image;
using platform::Log;
using platform::Ref;
using platform::Text;

LF_REGISTER_COMPONENT(UIManager)

namespace {

// Every further multiple of this much collected cash asks for an interstitial.
constexpr int kCashPerInterstitial = 1500;
// Time between reaching the target and the win screen, so the last gain can be seen.
constexpr float kWinDelay = 1.5f;
// The bar turns red below this fraction of its full width...
constexpr float kLowStaminaFraction = 0.3f;
// ...and its frame too at or below this fraction of that.
constexpr float kEmptyStaminaFraction = 0.1f;
// Sprinting comes back once the refilling bar is this wide.
constexpr float kStaminaRecoveryWidth = 2;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
  return component ? &component->gameObject() : nullptr;
}

template <class T>
Ref<T> ComponentOn(GameObject* object) {
  return object ? Ref<T>(object->GetComponent<T>()) : Ref<T>();
}

// ---- ad connection points -----------------------------------------------
// The ad manager (Ads) shows the banners; the delayed-interstitial component
// (ADDelay) puts up its notice and then asks for the interstitial. Without
// an ad manager no banner is asked for and the end screens show their next
// button at once.

bool AdManagerPresent() { return bool(Ads::ins); }

void ShowSimpleBanner() {
  if (Ads* ads = Ads::ins.get()) ads->ShowBanner(platform::ads::AdSize::Banner());
}
void ShowMediumRectangle() {
  if (Ads* ads = Ads::ins.get()) ads->ShowBanner(platform::ads::AdSize::MediumRectangle());
}

// The level scene carries an ADDelay with the HUD; a scene without one
// skips the notice and its interstitial.
void RequestDelayedInterstitial() {
  if (ADDelay* delay = ADDelay::ins.get()) delay->ShowInter_WithDelay();
}

}  // namespace

void UIManager::Reflect(platform::Fields& f) {
  LF_FIELD(f, ControlsCanvas);
  LF_FIELD(f, StartCanvas);
  LF_FIELD(f, ScoreCanvas);
  LF_FIELD(f, PlayerStatsCanvas);
  LF_FIELD(f, GoldCashItemCanvas);
  LF_FIELD(f, RequireItemCanvas);
  LF_FIELD(f, AlertCanvas);
  LF_FIELD(f, PauseCanvas);
  LF_FIELD(f, WinCanvas);
  LF_FIELD(f, DeathCanvas);
  LF_FIELD(f, LoadingCanvas);
  LF_FIELD(f, targetInstrution_txt);
  LF_FIELD(f, targetCash_txt);
  LF_FIELD(f, addCash_txt);
  LF_FIELD(f, addCashTxtAnim);
  LF_FIELD(f, tarAchieved);
  LF_FIELD(f, targetCash);
  LF_FIELD(f, progressionName);
  LF_FIELD(f, sprintBarContainerImg);
  LF_FIELD(f, sprintBar);
  LF_FIELD(f, sprintBarImg);
  LF_FIELD(f, sprintBarFillTarget);
  LF_FIELD(f, playerHasStamina);
  LF_FIELD(f, hiddenEffect);
  LF_FIELD(f, playerStateText);
  LF_FIELD(f, playerStateTextAnim);
  LF_FIELD(f, stateOverride);
  LF_FIELD(f, playerLivesContainer);
  LF_FIELD(f, playerDamageEffectMaskAnim);
  LF_FIELD(f, playerDamageEffectImg);
  LF_FIELD(f, playerDeathText);
  LF_FIELD(f, interactButton);
  LF_FIELD(f, crosshairAnim);
  LF_FIELD(f, crosshairFillContainer);
  LF_FIELD(f, crosshairFillable);
  LF_FIELD(f, hidableUI);
  LF_FIELD(f, requireItemImg);
  LF_FIELD(f, progTexts);
  LF_FIELD(f, lootTexts);
  LF_FIELD(f, totalText);
  LF_FIELD(f, gameEnded);
  LF_FIELD(f, endNextBtn);
  LF_FIELD(f, TutorialObjs);
  LF_FIELD(f, Tut_OrigianlObjs);
  LF_FIELD(f, tutTimer);
  LF_FIELD(f, adNotLoadedAnim);
  LF_FIELD(f, interstitialCount);
  LF_FIELD(f, doubleRewardAdBar);
}

void UIManager::Methods(platform::MethodTable<UIManager>& m) {
  m.add("StartGame", &UIManager::StartGame);
  m.add("EndGameWin", &UIManager::EndGameWin);
  m.add("EndNextBtnAppear", &UIManager::EndNextBtnAppear);
  m.add("UpdateTargetCash", &UIManager::UpdateTargetCash);
  m.add("UpdateCrosshairUI", &UIManager::UpdateCrosshairUI);
  m.add("UpdateStartUI", &UIManager::UpdateStartUI);
  m.add("PlayerCrouching", &UIManager::PlayerCrouching);
  m.add("PlayerHealthUpdate", &UIManager::PlayerHealthUpdate);
  m.add("PlayerDeathStatus", &UIManager::PlayerDeathStatus);
  m.add("DeathTextUpdate", &UIManager::DeathTextUpdate);
  m.add("DeclineOffer", &UIManager::DeclineOffer);
}

// ---- lifecycle --------------------------------------------------------------

void UIManager::Awake() {
  if (!ins) ins = this;
}

void UIManager::Start() {
  GetSprintFillData();
  playerStateTextAnim = ComponentOn<Animator>(ObjectOf(playerStateText));
  GameObject* overlay = ObjectOf(playerDamageEffectMaskAnim);
  playerDeathText = ComponentOn<Text>(overlay ? overlay->child(1) : nullptr);
  addCashTxtAnim = ComponentOn<Animator>(ObjectOf(addCash_txt));

  const int step = DB::TutorialStep();
  for (const auto& hint : TutorialObjs) SetActive(hint, step == 0);
  for (const auto& control : Tut_OrigianlObjs) SetActive(control, step == 1);

  if (AdManagerPresent()) ShowSimpleBanner();
}

// ---- start panel and tutorial -------------------------------------------------

void UIManager::UpdateStartUI(std::string difficultyText) {
  progressionName = std::move(difficultyText);
  if (!targetInstrution_txt) return;
  targetInstrution_txt->SetText(Format(
      "<size=110>Difficulty <color=yellow>{}</color></size>\n\n"
      "Interact With <color=orange>Highlighted</color> Objects.\n\n"
      "Collect <color=#00FF00>${}</color> worth of Items.\n\n"
      "<size=110>Do not get <color=red>Caught</color></size>",
      progressionName, targetCash));
}

void UIManager::StartGame() {
  if (DB::TutorialStep() == 0) DB::TutorialStep(1);
  SetActive(StartCanvas, false);
  if (!Tut_OrigianlObjs.empty() && Tut_OrigianlObjs[0])
    if (auto* joystick = Tut_OrigianlObjs[0]->GetComponentInChildren<platform::Joystick>(true))
      joystick->SetEnabled(true);
  for (size_t i : {size_t(2), size_t(3)})
    if (i < Tut_OrigianlObjs.size()) SetActive(Tut_OrigianlObjs[i], true);
  if (SFX::ins) SFX::ins->Play(SFX::ins->click_clip);
}

void UIManager::DeclineOffer() {
  SetActive(GoldCashItemCanvas, false);
  SetActive(RequireItemCanvas, false);
  SetActive(ControlsCanvas, true);
}

// ---- cash tally ---------------------------------------------------------------

void UIManager::UpdateTargetCash(int value) {
  // Once the level has ended its cash has been credited; later gains would
  // pay out again through the double reward without ever being earned.
  if (gameEnded) return;
  tarAchieved += value;
  if (targetCash_txt) targetCash_txt->SetText(Format("{} / <color=#FFDD23>{}</color>", tarAchieved, targetCash));
  if (value > 0) {
    if (addCash_txt) addCash_txt->SetText(Format("+{}", value));
    if (!addCashTxtAnim) addCashTxtAnim = ComponentOn<Animator>(ObjectOf(addCash_txt));
    if (addCashTxtAnim) addCashTxtAnim->Play("Add");
  }
  if (tarAchieved >= targetCash) {
    Invoke("EndGameWin", kWinDelay);
  } else if (const int threshold = interstitialCount * kCashPerInterstitial; tarAchieved >= threshold) {
    // Logged so the threshold can be followed without an ad manager.
    Log::Debug("HUD: interstitial due at {} collected (threshold {})", tarAchieved, threshold);
    RequestDelayedInterstitial();
  }
}

// ---- crosshair and player state -----------------------------------------------

void UIManager::UpdateCrosshairUI(bool isAiming) {
  SetActive(interactButton, isAiming);
  // Called every frame: entering the state again would hold its clip at the
  // first frame, so only a change of aim plays it.
  const char* state = isAiming ? "Aim" : "NoAim";
  if (crosshairAnim && !crosshairAnim->IsInState(state)) crosshairAnim->Play(state);
}

void UIManager::PlayerStateUpdate(bool stateChange, const std::string& stateName, Color textColor) {
  if (stateOverride) return;
  if (playerStateText) {
    playerStateText->SetText(stateName);
    playerStateText->SetColor(textColor);
  }
  if (playerStateTextAnim) playerStateTextAnim->SetBool("Show", stateChange);
}

// ---- stamina and crouch -------------------------------------------------------

void UIManager::GetSprintFillData() {
  if (!sprintBar) return;
  sprintBarFillTarget = sprintBar->width();
  sprintBarImg = ComponentOn<Image>(ObjectOf(sprintBar));
}

void UIManager::PlayerSprinting(float _sprintConsumeSpeed) {
  GameObject* container = ObjectOf(sprintBarContainerImg);
  if (container) container->SetActive(true);
  if (!sprintBar) return;

  const float step = gameObject().runtime().time().fixedDeltaTime;
  const float w = sprintBar->width() + step * _sprintConsumeSpeed * 100;
  sprintBar->SetWidth(w);

  const float low = sprintBarFillTarget * kLowStaminaFraction;
  if (w < low) {
    UpdateSprintBarColor(platform::Colors::White, platform::Colors::Red);
    if (w <= low * kEmptyStaminaFraction) UpdateSprintBarColor(platform::Colors::Red, platform::Colors::Red);
  } else {
    UpdateSprintBarColor(platform::Colors::White, platform::Colors::White);
  }

  if (w <= 0) {
    UpdateSprintProperties(false, 0);
  } else if (w >= sprintBarFillTarget) {
    UpdateSprintProperties(true, sprintBarFillTarget);
    if (container) container->SetActive(false);
  } else if (w >= kStaminaRecoveryWidth) {
    playerHasStamina = true;
  }
}

void UIManager::UpdateSprintBarColor(Color colorOutline, Color colorBar) {
  if (sprintBarContainerImg) sprintBarContainerImg->SetColor(colorOutline);
  if (sprintBarImg) sprintBarImg->SetColor(colorBar);
}

void UIManager::UpdateSprintProperties(bool flag, float width) {
  playerHasStamina = flag;
  if (sprintBar) sprintBar->SetWidth(width);
}

void UIManager::PlayerCrouching(bool activeStatus) { SetActive(hiddenEffect, activeStatus); }

// ---- lives, damage and death --------------------------------------------------

void UIManager::PlayerHealthUpdate(int currentLive) {
  if (currentLive < 0) {
    Log::Error("HUD: PlayerHealthUpdate got {} lives left; showing the last hit", currentLive);
    currentLive = 0;
  }
  if (playerDamageEffectMaskAnim) {
    playerDamageEffectMaskAnim->SetBool("isPlayerDead", currentLive == 0);
    playerDamageEffectMaskAnim->Play("Damage");
  }
  if (playerDamageEffectImg) playerDamageEffectImg->SetColor(Color(1, 1, 1, 1.0f / float(currentLive + 1)));
  if (playerLivesContainer)
    if (GameObject* icon = playerLivesContainer->child(size_t(currentLive))) icon->SetActive(false);
}

void UIManager::PlayerDeathStatus(bool isDead) {
  if (GameManager::ins && GameManager::ins->playerController)
    GameManager::ins->playerController->isControllable = !isDead;
  SetActive(ControlsCanvas, !isDead);
  EndGame(false);
}

void UIManager::DeathTextUpdate(const std::string& text) {
  if (playerDeathText) playerDeathText->SetText(text);
}

// ---- end of the level ---------------------------------------------------------

void UIManager::EndGame(bool winStatus) {
  // The first end is final: a gain during the win's delay would schedule a
  // second win, and a death during it a loss, each crediting the cash again.
  if (gameEnded) return;
  for (const auto& label : progTexts)
    if (label) label->SetText(progressionName);
  for (const auto& label : lootTexts)
    if (label) label->SetText(std::to_string(targetCash));
  if (totalText) totalText->SetText(std::to_string(tarAchieved));
  DB::Cash(DB::Cash() + tarAchieved);
  SetActive(DeathCanvas, !winStatus);
  SetActive(WinCanvas, winStatus);
  gameEnded = true;
  if (AdManagerPresent()) {
    ShowMediumRectangle();
    RequestDelayedInterstitial();
  } else {
    EndNextBtnAppear(true);
  }
}

void UIManager::EndGameWin() { EndGame(true); }

void UIManager::EndNextBtnAppear(bool status) {
  SetActive(endNextBtn, status);
  gameObject().runtime().time().timeScale = status ? 0.0f : 1.0f;
}

}  // namespace lf
