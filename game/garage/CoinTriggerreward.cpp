/*
 * Turns an allowed car's touch into coins and raises the next payout by a percentage. The name,
 * ownership and cooldown checks come first, and a touch they refuse leaves both the timer and the
 * reward as they were.
 */
#include "garage/CoinTriggerreward.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/Rounding.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"
#include "garage/LocalOwnership.h"
#include "physics/Collider.h"

namespace redline {

std::int32_t CoinTriggerreward::NextReward(std::int32_t reward, float increasePercent) {
  // Float on purpose: 1.05f * 10 falls just below 10.5, so a payout of 10 never grows.
  const float grown = (1.0f + increasePercent) * static_cast<float>(reward);
  // At 5 percent a payout of 11 becomes 11.55 and rounds to 12, which then becomes 12.6 and rounds
  // to 13.
  return MathUtil::RoundHalfEvenToInt(grown);
}

void CoinTriggerreward::OnFirstFrame() { currentReward_ = baseCoinReward; }

bool CoinTriggerreward::IsAllowedCar(const std::string& objectName) const {
  return std::any_of(allowedCars.begin(), allowedCars.end(), [&](const TemplateRef& car) {
    // Unset entries are skipped before the search, since an empty name would be found in every
    // object name.
    return car.IsSet() && objectName.find(car.name) != std::string::npos;
  });
}

void CoinTriggerreward::OnTriggerEnter(Collider& other) {
  if (!IsAllowedCar(other.Object().Name()) || !LocalOwnership::IsOwnedHere(other)) return;
  const float now = Time::SinceStart();
  // The initial minus infinity makes this difference infinite, so the first touch passes whatever
  // the cooldown.
  if (now - lastCoinTime_ < cooldown) return;
  lastCoinTime_ = now;
  if (CarManager* hub = CarManager::Instance()) {
    hub->AddCoins(currentReward_);
    Log::Info(Format(GetDevice().CurrentCulture(), "🎉 Coin Trigger Activated! Added {0} coins. Total Coins = {1}",
                     currentReward_, hub->Coins()));
  } else {
    Log::Warning("CarManager instance not found!");
  }
  currentReward_ = NextReward(currentReward_, rewardIncreasePercent);
}

}  // namespace redline
