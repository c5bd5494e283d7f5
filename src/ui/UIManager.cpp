#include "ui/UIManager.h"

#include "ads/ADDelay.h"
#include "ads/Ads.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/HealthSystem.h"
#include "player/PlayerController.h"
#include "ui/CashTally.h"
#include "ui/CrouchOverlay.h"
#include "ui/EndScreens.h"
#include "ui/HudLinks.h"
#include "ui/LivesDisplay.h"
#include "ui/PlayerStateLabel.h"
#include "ui/StaminaBar.h"
#include "ui/StartPanel.h"
#include "ui/StoredRange.h"

namespace lf {

using platform::Color;
using platform::Log;
using platform::Ref;
using hud::SetActive;

LF_REGISTER_COMPONENT(UIManager)

namespace {

// Every further multiple of this much collected cash asks for an interstitial.
constexpr int kCashPerInterstitial = 1500;
// Time between reaching the target and the win screen, so the last gain can be seen.
constexpr float kWinDelay = 1.5f;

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
  LF_FIELD(f, tarAchieved);
  LF_FIELD(f, targetCash);
  LF_FIELD(f, progressionName);
  LF_FIELD(f, playerHasStamina);
  LF_FIELD(f, stateOverride);
  LF_FIELD(f, interactButton);
  LF_FIELD(f, crosshairAnim);
  LF_FIELD(f, crosshairFillContainer);
  LF_FIELD(f, crosshairFillable);
  LF_FIELD(f, hidableUI);
  LF_FIELD(f, requireItemImg);
  LF_FIELD(f, totalText);
  LF_FIELD(f, gameEnded);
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

// A HUD built without one of its parts (a test's bare HUD, a scene that
// leaves one out) gets an empty one, so every operation still does what the
// HUD's own fields allow.
template <class T>
Ref<T> UIManager::Part() {
  T* part = GetComponent<T>();
  return part ? part : gameObject().AddComponent<T>();
}

void UIManager::Awake() {
  if (!ins) ins = this;
  startPanel = Part<StartPanel>();
  cashTally = Part<CashTally>();
  stateLabel = Part<PlayerStateLabel>();
  staminaBar = Part<StaminaBar>();
  crouchOverlay = Part<CrouchOverlay>();
  lives = Part<LivesDisplay>();
  endScreens = Part<EndScreens>();
}

void UIManager::Start() {
  staminaBar->GetSprintFillData();
  stateLabel->FindParts();
  lives->FindParts();
  cashTally->FindParts();
  startPanel->ShowForTutorialStep(*this);
  if (AdManagerPresent()) ShowSimpleBanner();
}

// ---- start panel and tutorial -------------------------------------------------

void UIManager::UpdateStartUI(std::string difficultyText) {
  progressionName = std::move(difficultyText);
  startPanel->ShowInstructions(*this);
}

void UIManager::StartGame() { startPanel->StartGame(*this); }

bool UIManager::OfferOpen() const {
  return (GoldCashItemCanvas && GoldCashItemCanvas->activeInHierarchy()) ||
         (RequireItemCanvas && RequireItemCanvas->activeInHierarchy());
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
  cashTally->Show(targetCash_txt.get(), tarAchieved, targetCash, value);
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
  if (stateOverride || deathTextShown_) return;
  stateLabel->Show(stateChange, stateName, textColor);
}

// ---- stamina and crouch -------------------------------------------------------

void UIManager::PlayerSprinting(float _sprintConsumeSpeed) {
  playerHasStamina =
      staminaBar->PlayerSprinting(_sprintConsumeSpeed, gameObject().runtime().time().fixedDeltaTime, playerHasStamina);
  // The end screens cover the play: the bar stays off them.
  if (gameEnded) staminaBar->Hide();
}

void UIManager::PlayerCrouching(bool activeStatus) { crouchOverlay->Show(activeStatus); }

// ---- lives, damage and death --------------------------------------------------

void UIManager::PlayerHealthUpdate(int currentLive) { lives->ShowHit(currentLive); }

void UIManager::PlayerDeathStatus(bool isDead) {
  if (GameManager::ins && GameManager::ins->playerController)
    GameManager::ins->playerController->isControllable = !isDead;
  SetActive(ControlsCanvas, !isDead);
  EndGame(false);
}

// The death text takes the player-state label's place: an attacker's
// "Danger!!" would otherwise stand over the "Caught!" just below it.
void UIManager::DeathTextUpdate(const std::string& text) {
  lives->ShowDeathText(text);
  stateLabel->Show(false, "", Color(0, 0, 0, 0));
  deathTextShown_ = true;
}

// ---- end of the level ---------------------------------------------------------

void UIManager::EndGame(bool winStatus) {
  // The first end is final: a gain during the win's delay would schedule a
  // second win, and a death during it a loss, each crediting the cash again.
  if (gameEnded) return;
  DB::Cash(StoredRange::Cash() + tarAchieved);  // on a loss as on a win
  endScreens->Show(*this, winStatus);
  staminaBar->Hide();
  gameEnded = true;
  if (AdManagerPresent()) {
    ShowMediumRectangle();
    RequestDelayedInterstitial();
  } else {
    EndNextBtnAppear(true);
  }
}

// The level is over behind the win screen: until its next button stops time
// (after the ad, when there is one) the player must not walk on there, take
// loot or be struck by a guard. A death stops the player the same way.
void UIManager::EndGameWin() {
  EndGame(true);
  // An offer opened in the win's delay would stand under the win screen.
  HealthSystem::WithdrawGoldenOffer();
  if (GameManager::ins && GameManager::ins->playerController)
    GameManager::ins->playerController->isControllable = false;
  SetActive(ControlsCanvas, false);
}

void UIManager::EndNextBtnAppear(bool status) { endScreens->EndNextBtnAppear(status); }

}  // namespace lf
