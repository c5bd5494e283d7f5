#pragma once
// The level's HUD hub. It holds the panels that the rest of the game reads
// and switches, keeps the level's tally, decides the win and the
// interstitial thresholds, and credits the cash at the end. Each display has
// its own part on the HUD's object (start panel and tutorial, cash tally,
// player-state label, stamina bar, crouch overlay, lives, end screens);
// the operations here are the ones the game calls, and forward to them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
template <class T>
class MethodTable;
class Text;
class Image;
class Animator;
}  // namespace lf::platform

namespace lf {

class CashTally;
class CrouchOverlay;
class EndScreens;
class LivesDisplay;
class PlayerStateLabel;
class StaminaBar;
class StartPanel;

class UIManager : public platform::Behaviour {
  LF_COMPONENT(UIManager)
 public:
  static inline platform::Ref<UIManager> ins;

  platform::Ref<platform::GameObject> ControlsCanvas;
  platform::Ref<platform::GameObject> StartCanvas;
  platform::Ref<platform::GameObject> ScoreCanvas;
  platform::Ref<platform::GameObject> PlayerStatsCanvas;
  platform::Ref<platform::GameObject> GoldCashItemCanvas;
  platform::Ref<platform::GameObject> RequireItemCanvas;
  platform::Ref<platform::GameObject> AlertCanvas;
  platform::Ref<platform::GameObject> PauseCanvas;
  platform::Ref<platform::GameObject> WinCanvas;
  platform::Ref<platform::GameObject> DeathCanvas;
  platform::Ref<platform::GameObject> LoadingCanvas;
  platform::Ref<platform::Text> targetInstrution_txt;
  platform::Ref<platform::Text> targetCash_txt;
  int tarAchieved = 0;
  int targetCash = 0;
  bool playerHasStamina = true;
  bool stateOverride = false;
  platform::Ref<platform::GameObject> interactButton;
  platform::Ref<platform::Animator> crosshairAnim;
  platform::Ref<platform::GameObject> crosshairFillContainer;
  platform::Ref<platform::Image> crosshairFillable;
  std::vector<platform::Ref<platform::GameObject>> hidableUI;
  platform::Ref<platform::Image> requireItemImg;
  platform::Ref<platform::Text> totalText;
  bool gameEnded = false;
  std::vector<platform::Ref<platform::GameObject>> TutorialObjs;
  std::vector<platform::Ref<platform::GameObject>> Tut_OrigianlObjs;
  float tutTimer = 0;
  platform::Ref<platform::Animator> adNotLoadedAnim;
  int interstitialCount = 1;
  platform::Ref<platform::GameObject> doubleRewardAdBar;

  void UpdateTargetCash(int value);
  void UpdateCrosshairUI(bool isAiming);
  void UpdateStartUI(std::string difficultyText);
  void StartGame();
  void PlayerStateUpdate(bool stateChange, const std::string& stateName, platform::Color textColor);
  void PlayerSprinting(float _sprintConsumeSpeed);
  void PlayerCrouching(bool activeStatus);
  void PlayerHealthUpdate(int currentLive);
  void PlayerDeathStatus(bool isDead);
  void DeathTextUpdate(const std::string& text);
  void EndNextBtnAppear(bool status);
  // The offer panels' decline control: closes the golden-item or tool offer
  // and brings the controls back (the scene also resumes through the level
  // manager).
  void DeclineOffer();
  // The golden loot's or the missing tool's offer is up (it holds the player still).
  bool OfferOpen() const;

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<UIManager>& m);

 protected:
  void Awake() override;
  void Start() override;

 private:
  friend class EndScreens;
  friend class StartPanel;

  template <class T>
  platform::Ref<T> Part();
  void EndGame(bool winStatus);
  void EndGameWin();

  std::string progressionName;

  platform::Ref<StartPanel> startPanel;
  platform::Ref<CashTally> cashTally;
  platform::Ref<PlayerStateLabel> stateLabel;
  platform::Ref<StaminaBar> staminaBar;
  platform::Ref<CrouchOverlay> crouchOverlay;
  platform::Ref<LivesDisplay> lives;
  platform::Ref<EndScreens> endScreens;
  // Once the death text shows, the player-state label stays away from it.
  bool deathTextShown_ = false;
};

}  // namespace lf
