/*
 * Sets up a level from the stored or requested mode and progression, then serves pausing, scene
 * changes, progress and rewarded ads. Start takes over a waiting level choice before SetMode picks
 * the environment, shuffles its items and places the player. A lock that opens an offer leaves
 * itself in currentLockedItem; the ad button asks for a video, and the matching reward method pays
 * out and resumes play through OnAd. The clock's timeScale and the player's isControllable are
 * shared with such offers.
 */
#include "levels/GameManager.h"

#include <algorithm>

#include "ads/Ads.h"
#include "analytics/FBAnalytics.h"
#include "audio/SFX.h"
#include "items/CashItem.h"
#include "items/LockRequireItem.h"
#include "levels/DB.h"
#include "levels/LevelChoice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "player/CollectController.h"
#include "player/PlayerController.h"
#include "ui/Loading.h"
#include "ui/StoredRange.h"
#include "ui/UIManager.h"

namespace lf {

using namespace platform;

LF_REGISTER_COMPONENT(GameManager)

void GameManager::Reflect(Fields& f) {
  LF_FIELD(f, playerController);
  LF_FIELD(f, cashCollector);
  LF_FIELD(f, directionalLight);
  LF_FIELD(f, testMode);
  LF_FIELD(f, testModeNum);
  LF_FIELD(f, testProgressionNum);
  LF_FIELD(f, modes);
  LF_FIELD(f, usedRandomValues);
  LF_FIELD(f, currentCashItem);
  LF_FIELD(f, currentLockedItem);
}

void GameManager::Methods(MethodTable<GameManager>& m) {
  m.add("PauseGame", &GameManager::PauseGame);
  m.add("ChangeScene", &GameManager::ChangeScene);
  m.add("LevelUpgrade", &GameManager::LevelUpgrade);
  m.add("GoldCashItemAdBtn", &GameManager::GoldCashItemAdBtn);
  m.add("UnlockItemAdBtn", &GameManager::UnlockItemAdBtn);
  m.add("DoubleRewardAdBtn", &GameManager::DoubleRewardAdBtn);
  m.add("GoldCashItemOnAd", &GameManager::GoldCashItemOnAd);
  m.add("UnlockItemOnAd", &GameManager::UnlockItemOnAd);
  m.add("DoubleRewardOnAd", &GameManager::DoubleRewardOnAd);
}

void GameManager::Awake() {
  if (!ins) ins = this;
}

// ---- level set-up -----------------------------------------------------------

void GameManager::Start() {
  // A pause or a lock's offer sets the clock to 0 and ChangeScene does not set it back, so a level
  // begins by making time run.
  gameObject().runtime().time().timeScale = 1;
  // Must come before SetMode, which reads the test fields this may overwrite.
  TakeLevelChoice();
  if (Ads::ins) {
    Ads::ins->LoadRV();
    if (Ads::ins) Ads::ins->LoadInterstitial();
  }
  GetData();
  SetMode();
}

void GameManager::TakeLevelChoice() {
  LevelChoice* choice = gameObject().runtime().Get<LevelChoice>();
  if (!choice || choice->taken) return;
  // The choice is used once; a later level follows the scene's own test fields or the store.
  choice->taken = true;
  testMode = true;
  // Both numbers count from 1: mode 2 and progression 3 become indexes 1 and 2 when they are used.
  testModeNum = choice->mode;
  testProgressionNum = choice->progression;
}

void GameManager::GetData() {
  cashCollector = playerController ? playerController->gameObject().GetComponent<CollectController>() : nullptr;
}

// Destroys the environments of the modes not chosen and prepares the chosen one. Without
// progressions that mode still gets its environment, light and shuffle, but no player placement,
// HUD values, cameras or guards.
void GameManager::SetMode() {
  int p = testMode ? testProgressionNum - 1 : DB::ModeProgress(DB::ModeID(), false, 0);
  const int c = ChosenMode();
  for (size_t i = 0; i < modes.size(); ++i) {
    ModeData& mode = modes[i];
    if (int(i) != c) {
      if (mode.environment) gameObject().runtime().Destroy(mode.environment.get());
      continue;
    }
    if (mode.environment) mode.environment->SetActive(true);
    if (directionalLight) directionalLight->color = mode.lightColor;
    ReportEmptyPlacements(mode, i);
    RandomEnvObjects(mode.smallItems);
    RandomEnvObjects(mode.bigItems);
    RandomEnvObjects(mode.groundItems);
    RandomEnvObjects(mode.luxuryItems);

    if (mode.progressions.empty()) {
      Log::Warning("GameManager: mode {} has no progressions; nothing to place", i);
      continue;
    }
    int n = int(mode.progressions.size());
    // A progress beyond the list plays the last progression: with 3 of them, p = 3 becomes 2. A
    // negative p ends there too.
    if (p < 0 || p >= n) {
      // Named as a designer counts them (and as --progression takes them), from 1.
      Log::Warning(
          "GameManager: progression {} (counted from 1) is outside mode {}, which has {}; playing progression {}",
          p + 1, i, n, n);
      p = n - 1;
    }
    ModeProgression& prog = mode.progressions[size_t(p)];
    if (playerController && prog.playerStartPoint) {
      GameObject& player = playerController->gameObject();
      // The player is inactive while it is moved, so it becomes active again already standing at
      // the start point.
      player.SetActive(false);
      player.transform().SetPositionAndRotation(prog.playerStartPoint->transform().position(),
                                                prog.playerStartPoint->transform().rotation());
      player.SetActive(true);
    }
    if (UIManager* ui = UIManager::ins.get()) {
      ui->targetCash = prog.targetCash;
      ui->UpdateTargetCash(0);
      ui->UpdateStartUI(prog.progressionName);
    }
    for (auto& cam : prog.activeSecurityCams)
      if (cam) cam->SetActive(true);
    for (auto& guard : prog.activeGuards)
      if (guard) guard->SetActive(true);
  }
}

// The chosen mode, kept inside `modes`: a stored or test mode beyond them
// would otherwise destroy every environment and leave the player in the void.
int GameManager::ChosenMode() const {
  const int chosen = testMode ? testModeNum - 1 : DB::ModeID();
  const int n = int(modes.size());
  // With no modes there is nothing to clamp to, and SetMode's loop does not run. With 3 modes, a
  // stored 5 plays 2 and -1 plays 0.
  if (n == 0 || (chosen >= 0 && chosen < n)) return chosen;
  const int played = chosen < 0 ? 0 : n - 1;
  Log::Warning("GameManager: mode {} is outside the scene's modes (it has {}); playing mode {}", chosen, n, played);
  return played;
}

// Shuffles a group's objects among their own places, using each place once. With three objects and
// draws 2, 0, 1, the first goes to the third's place, the second to the first's and the third to
// the second's.
void GameManager::RandomEnvObjects(const std::vector<Ref<GameObject>>& objectsArray) {
  usedRandomValues.clear();
  // An empty entry has no place to give: the others trade places among
  // themselves instead of one of them landing on the world origin.
  std::vector<GameObject*> placements;
  for (const auto& o : objectsArray)
    if (o) placements.push_back(o.get());
  const int n = int(placements.size());
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  // Poses are copied before anything moves; read during the second loop, they could already be
  // overwritten.
  for (GameObject* o : placements) {
    positions.push_back(o->transform().position());
    rotations.push_back(o->transform().rotation());
  }
  for (int i = 0; i < n; ++i) {
    int j = UniqueRandomInt(0, n);
    placements[size_t(i)]->transform().SetPositionAndRotation(positions[size_t(j)], rotations[size_t(j)]);
  }
}

void GameManager::ReportEmptyPlacements(const ModeData& mode, size_t modeIndex) {
  const std::pair<const char*, const std::vector<Ref<GameObject>>*> groups[] = {
      {"smallItems", &mode.smallItems},
      {"bigItems", &mode.bigItems},
      {"groundItems", &mode.groundItems},
      {"luxuryItems", &mode.luxuryItems}};
  for (const auto& [name, group] : groups)
    for (size_t k = 0; k < group->size(); ++k)
      if (!(*group)[k])
        Log::Error("GameManager: modes[{}].{}[{}] is empty; it takes no part in the shuffle", modeIndex, name, k);
}

// Draws again until the value is not yet in usedRandomValues, so a caller must clear that list
// before a new series.
int GameManager::UniqueRandomInt(int min, int max) {
  if (int(usedRandomValues.size()) >= max - min) {
    // Every value is taken: drawing again would never end.
    Log::Error("GameManager: no value left to draw in [{}, {})", min, max);
    return min;
  }
  Random& random = gameObject().runtime().random();
  int j = random.Range(min, max);
  while (std::find(usedRandomValues.begin(), usedRandomValues.end(), j) != usedRandomValues.end())
    j = random.Range(min, max);
  usedRandomValues.push_back(j);
  return j;
}

// ---- play -------------------------------------------------------------------

void GameManager::PauseGame(bool status) { Pause(status, true); }

void GameManager::PauseWhileAway() { Pause(true, false); }

// Without playerHere the click and the interstitial are left out; the panel, the banner and the
// stopped clock stay the same.
void GameManager::Pause(bool status, bool playerHere) {
  if (playerController) {
    // A pause over a panel that holds the player still (an offer) gives the
    // player back to that panel on resuming, not to the level.
    if (status && gameObject().runtime().time().timeScale > 0) heldBeforePause_ = !playerController->isControllable;
    playerController->isControllable = !status && !heldBeforePause_;
  }
  if (!status) heldBeforePause_ = false;
  UIManager* ui = UIManager::ins.get();
  if (ui && ui->PauseCanvas) ui->PauseCanvas->SetActive(status);
  gameObject().runtime().time().timeScale = status ? 0.0f : 1.0f;
  if (playerHere && SFX::ins) SFX::ins->Play(SFX::ins->click_clip);
  if (status) {
    if (Ads::ins) Ads::ins->ShowBanner(platform::ads::AdSize::MediumRectangle());
    if (playerHere && Ads::ins) Ads::ins->ShowInterstitial();
  } else if (Ads::ins) {
    Ads::ins->HideBanner(platform::ads::AdSize::MediumRectangle());
  }
}

void GameManager::ChangeScene(std::string sceneName) {
  if (SFX::ins) SFX::ins->Play(SFX::ins->click_clip);
  UIManager* ui = UIManager::ins.get();
  GameObject* canvas = ui ? ui->LoadingCanvas.get() : nullptr;
  Loading* loading = canvas ? canvas->GetComponent<Loading>() : nullptr;
  if (!loading) {
    // Without its loading screen the level would never leave: go at once.
    Log::Error("GameManager: the HUD's LoadingCanvas has no loading screen; loading \"{}\" directly", sceneName);
    gameObject().runtime().LoadScene(sceneName);
    return;
  }
  // The name goes in before the canvas is activated, so the loading screen finds it when it
  // starts.
  loading->SceneToLoad = sceneName;
  canvas->SetActive(true);
}

// Progress 0 and 1 go up by one. From 2 on, only the newest unlocked mode moves on, opening the
// next: with mode 0, UnlockedModes 0, TotalModes 3 and progress 2, it stores UnlockedModes 1 and
// progress 3, and a further call in mode 0 changes nothing.
void GameManager::LevelUpgrade() {
  int mode = DB::ModeID();
  int progress = DB::ModeProgress(mode, false, 0);
  if (progress <= 1) {
    DB::ModeProgress(mode, true, progress + 1);
    return;
  }
  if (DB::ModeID() != DB::UnlockedModes()) return;
  if (DB::UnlockedModes() >= DB::TotalModes()) return;
  DB::UnlockedModes(DB::UnlockedModes() + 1);
  DB::ModeProgress(DB::ModeID(), true, DB::ModeProgress(DB::ModeID(), false, 0) + 1);
}

// ---- rewarded ads -----------------------------------------------------------

void GameManager::GoldCashItemAdBtn() { ShowRAdButton(RewardType::goldenItem); }
void GameManager::UnlockItemAdBtn() { ShowRAdButton(RewardType::unlockItem); }
void GameManager::DoubleRewardAdBtn() { ShowRAdButton(RewardType::x2_reward); }

void GameManager::ShowRAdButton(RewardType rewardType) {
  if (Ads::ins) Ads::ins->ShowRVideo(rewardType);
}

void GameManager::GoldCashItemOnAd() {
  CashItem* item = currentCashItem.get();
  UIManager* ui = UIManager::ins.get();
  if (!item && !(ui && ui->GoldCashItemCanvas && ui->GoldCashItemCanvas->activeInHierarchy())) {
    // The offer was withdrawn (the level is over): the reward has nothing
    // to pay and must not hand the controls back behind the end screen.
    Log::Warning("GameManager: a golden loot reward came with no offer open; nothing given");
    return;
  }
  if (item) {
    // Cleared first, so that Interact meets an ordinary item, not a golden one.
    item->isGoldenItem = false;
    item->Interact();
  }
  OnAd(ui ? ui->GoldCashItemCanvas.get() : nullptr);
}

// The lock's event waits in game time, so the delay started here under a stopped clock moves on
// only once OnAd lets time run again.
void GameManager::UnlockItemOnAd() {
  // No tool is taken: the reward stands in for it.
  if (LockRequireItem* lock = currentLockedItem.get()) lock->Unlock(false);
  UIManager* ui = UIManager::ins.get();
  OnAd(ui ? ui->RequireItemCanvas.get() : nullptr);
}

void GameManager::DoubleRewardOnAd() {
  UIManager* ui = UIManager::ins.get();
  if (!ui) return;
  // Adds tarAchieved once while the text shows it doubled: 300 adds 300 to the cash and shows 600.
  DB::Cash(StoredRange::Cash() + ui->tarAchieved);
  if (ui->totalText) ui->totalText->SetText(std::to_string(2 * ui->tarAchieved));
  if (ui->doubleRewardAdBar) ui->doubleRewardAdBar->SetActive(false);
  if (FBAnalytics::ins) FBAnalytics::ins->WatchVideo_2xCoins_Rewarded_Event();
}

void GameManager::OnAd(GameObject* canvasObject) {
  if (canvasObject) canvasObject->SetActive(false);
  UIManager* ui = UIManager::ins.get();
  if (ui && ui->ControlsCanvas) ui->ControlsCanvas->SetActive(true);
  // The ordinary resume restarts the clock and settles the player's control; it also plays the
  // click and hides the banner.
  PauseGame(false);
  Log::Debug("Reward Given after Watching Ad.");
}

}  // namespace lf
