#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"

namespace redline {

// A coin pickup on a trigger: this device's own object tagged with one of collectorTags pays the hub
// currentReward coins, at most once per cooldown seconds of game time, and each payout adds
// rewardIncrease to the next. The pickup stays. Its last payout time starts at 0, so it pays
// nothing in the game's first cooldown seconds. The payout saturates at the int32 maximum.
class CoinRewardOnTouch : public Component {
  REDLINE_COMPONENT(CoinRewardOnTouch)
 public:
  static void Describe(TypeBuilder<CoinRewardOnTouch>& t) {
    t.Field("baseCoinReward", &CoinRewardOnTouch::baseCoinReward)
        .Field("rewardIncrease", &CoinRewardOnTouch::rewardIncrease)
        .Field("cooldown", &CoinRewardOnTouch::cooldown)
        .Field("collectorTags", &CoinRewardOnTouch::collectorTags);
  }

  std::int32_t baseCoinReward = 100;
  std::int32_t rewardIncrease = 10;
  float cooldown = 1.0f;
  std::vector<std::string> collectorTags{"Car", "Player"};

  std::int32_t CurrentReward() const { return currentReward_; }

  void OnFirstFrame() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  float lastPickupTime_ = 0.0f;
  std::int32_t currentReward_ = 0;
};

}  // namespace redline
