/*
 * Turns what happens in a level into analytics events. Those that carry a level number work it out
 * at the moment of the call, from the level manager and the stored progress. Without an
 * FBAnalytics instance the event is dropped.
 */
#include "analytics/LevelEvents.h"

#include <algorithm>

#include "analytics/FBAnalytics.h"
#include "levels/DB.h"
#include "levels/GameManager.h"

namespace lf {

LF_REGISTER_COMPONENT(LevelEvents)

void LevelEvents::Methods(platform::MethodTable<LevelEvents>& m) {
  m.add("LevelStarted", &LevelEvents::LevelStarted);
  m.add("LevelWon", &LevelEvents::LevelWon);
  m.add("LevelFailed", &LevelEvents::LevelFailed);
  m.add("DoubleCoinsClicked", &LevelEvents::DoubleCoinsClicked);
}

int LevelEvents::LevelNumber() {
  const GameManager* gm = GameManager::ins.get();
  if (!gm || gm->modes.empty()) return 0;
  // Test numbers count from 1, hence the minus 1. The empty check above keeps the upper bound from
  // being -1.
  const int mode = std::clamp(gm->testMode ? gm->testModeNum - 1 : DB::ModeID(), 0, int(gm->modes.size()) - 1);
  const int count = int(gm->modes[size_t(mode)].progressions.size());
  int progression = gm->testMode ? gm->testProgressionNum - 1 : DB::ModeProgress(mode, false, 0);
  // The level manager plays the last progression for one beyond the list.
  progression = std::clamp(progression, 0, std::max(0, count - 1));
  // With four progressions in each mode, mode index 1 and progression index 2 give 3, then 4 is
  // added for mode 0: level 7.
  int number = progression + 1;
  for (int m = 0; m < mode; ++m) number += int(gm->modes[size_t(m)].progressions.size());
  return number;
}

void LevelEvents::Start() {
  if (FBAnalytics::ins) FBAnalytics::ins->LevelEnterEvent(LevelNumber());
}
void LevelEvents::LevelStarted() {
  if (FBAnalytics::ins) FBAnalytics::ins->LevelStartEvent(LevelNumber());
}
void LevelEvents::LevelWon() {
  if (FBAnalytics::ins) FBAnalytics::ins->LevelUpEvent(LevelNumber());
}
void LevelEvents::LevelFailed() {
  if (FBAnalytics::ins) FBAnalytics::ins->LevelFailEvent(LevelNumber());
}
void LevelEvents::DoubleCoinsClicked() {
  if (FBAnalytics::ins) FBAnalytics::ins->WatchVideo_2xCoins_Clicked_Event();
}

}  // namespace lf
