#pragma once
// Carries the kind of reward the player asked for across the showing of a
// rewarded ad and, once the ad network reports it earned, hands it to the
// level manager. Everything here is class-level.
#include "levels/GameManager.h"
#include "platform/core/Component.h"

namespace lf {

class UserReward : public platform::Behaviour {
  LF_COMPONENT(UserReward)
 public:
  using RewardType = lf::RewardType;

  // The kind of the latest rewarded-ad request; kept until the next one.
  static inline RewardType rewardType = RewardType::freeCoins;

  // Pays out `rewardType` through the live level manager; nothing when
  // there is none (the level has ended with its scene). Main thread only.
  static void RewardTheUser();
};

}  // namespace lf
