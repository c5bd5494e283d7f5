#pragma once
// The level manager: builds the level from the stored progress (or its test
// fields), pauses and resumes, leaves through the loading screen, advances
// progress after a win, and hands rewarded-ad outcomes back into play.
#include <string>
#include <vector>

#include "levels/ModeData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Light;
}

namespace lf {

class PlayerController;
class CollectController;
class CashItem;
class LockRequireItem;
enum class RewardType { freeCoins = 0, x2_reward = 1, unlockItem = 2, goldenItem = 3 };

class GameManager : public platform::Behaviour {
  LF_COMPONENT(GameManager)
 public:
  static inline platform::Ref<GameManager> ins;

  platform::Ref<PlayerController> playerController;
  platform::Ref<CollectController> cashCollector;
  bool testMode = false;
  int testModeNum = 1;
  int testProgressionNum = 1;
  std::vector<ModeData> modes;
  platform::Ref<CashItem> currentCashItem;
  platform::Ref<LockRequireItem> currentLockedItem;

  void PauseGame(bool status);
  // The pause for a player who has looked away (the window lost the focus):
  // the pause panel and its banner as PauseGame(true) shows them, but no
  // click and no interstitial for nobody to see; the player finds the
  // pause panel on coming back.
  void PauseWhileAway();
  void ChangeScene(std::string sceneName);
  void LevelUpgrade();
  void GoldCashItemAdBtn();
  void UnlockItemAdBtn();
  void DoubleRewardAdBtn();
  void GoldCashItemOnAd();
  void UnlockItemOnAd();
  void DoubleRewardOnAd();

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<GameManager>& m);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // A level asked for at launch plays instead of the stored one, once.
  void TakeLevelChoice();
  void GetData();
  void SetMode();
  int ChosenMode() const;
  void RandomEnvObjects(const std::vector<platform::Ref<platform::GameObject>>& objectsArray);
  void ReportEmptyPlacements(const ModeData& mode, size_t modeIndex);
  int UniqueRandomInt(int min, int max);
  void ShowRAdButton(RewardType rewardType);
  // playerHere: the click and the interstitial go with it.
  void Pause(bool status, bool playerHere);
  void OnAd(platform::GameObject* canvasObject);

  platform::Ref<platform::Light> directionalLight;
  std::vector<int> usedRandomValues;
  bool heldBeforePause_ = false;  // the player was held still (under an offer) when the pause began
};

}  // namespace lf
