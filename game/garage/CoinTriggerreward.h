#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"

namespace redline {

// A coin pickup on a trigger for this device's own cars made from allowedCars: a collider whose own object's
// name holds one of the templates' names pays the hub currentReward coins, at most once per
// cooldown seconds of game time, and each payout grows the next by rewardIncreasePercent
// (in float arithmetic, rounded half to even). Refusals are silent; it pays at once.
class CoinTriggerreward : public Component {
  REDLINE_COMPONENT(CoinTriggerreward)
 public:
  static void Describe(TypeBuilder<CoinTriggerreward>& t) {
    t.Field("baseCoinReward", &CoinTriggerreward::baseCoinReward)
        .Field("cooldown", &CoinTriggerreward::cooldown)
        .Field("rewardIncreasePercent", &CoinTriggerreward::rewardIncreasePercent)
        .Field("allowedCars", &CoinTriggerreward::allowedCars);
  }

  std::int32_t baseCoinReward = 10;
  float cooldown = 2.0f;
  float rewardIncreasePercent = 0.05f;
  std::vector<TemplateRef> allowedCars;

  std::int32_t CurrentReward() const { return currentReward_; }
  // The payout after `reward`.
  static std::int32_t NextReward(std::int32_t reward, float increasePercent);

  void OnFirstFrame() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool IsAllowedCar(const std::string& objectName) const;

  float lastCoinTime_ = -std::numeric_limits<float>::infinity();
  std::int32_t currentReward_ = 0;
};

}  // namespace redline
