/*
 * Turns the class-level reward kind into one call on the level manager; freeCoins, which is also
 * the starting value, makes no call here.
 */
#include "ads/UserReward.h"

#include "platform/core/ComponentRegistry.h"

namespace lf {

LF_REGISTER_COMPONENT(UserReward)

void UserReward::RewardTheUser() {
  GameManager* gm = GameManager::ins.get();
  if (!gm) return;
  switch (rewardType) {
    case RewardType::goldenItem: gm->GoldCashItemOnAd(); break;
    case RewardType::unlockItem: gm->UnlockItemOnAd(); break;
    case RewardType::x2_reward: gm->DoubleRewardOnAd(); break;
    case RewardType::freeCoins: break;
  }
}

}  // namespace lf
