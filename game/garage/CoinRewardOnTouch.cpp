/*
 * Pays the hub's coins when an allowed local object enters the trigger. A touch passes ownership,
 * cooldown and tag checks in that order, and one that fails any of them changes no state.
 */
#include "garage/CoinRewardOnTouch.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"
#include "garage/LocalOwnership.h"
#include "physics/Collider.h"

namespace redline {

void CoinRewardOnTouch::OnFirstFrame() { currentReward_ = baseCoinReward; }

void CoinRewardOnTouch::OnTriggerEnter(Collider& other) {
  // Another player's car pays on its owner's device, not here.
  if (!LocalOwnership::IsOwnedHere(other)) return;
  const float now = Time::SinceStart();
  // Refused touches do not lengthen the wait: with a cooldown of 1, a payout at 5.0 s refuses a
  // touch at 5.5 s and allows one at 6.0 s.
  if (now - lastPickupTime_ < cooldown) {
    Log::Info("⏳ Cooldown active. No reward yet.");
    return;
  }
  const SceneObject& collector = other.Object();
  if (std::none_of(collectorTags.begin(), collectorTags.end(),
                   [&](const std::string& tag) { return collector.CompareTag(tag); })) {
    Log::Info("❌ Object " + collector.Name() + " is not an allowed collector.");
    return;
  }
  if (CarManager* hub = CarManager::Instance()) {
    hub->AddCoins(currentReward_);
    Log::Info(Format(GetDevice().CurrentCulture(), "💰 Gave {0} coins to {1}. Total Coins = {2}", currentReward_,
                     collector.Name(), hub->Coins()));
  } else {
    Log::Error(CarManager::MissingHubError);
  }
  // The defaults pay 100, then 110, then 120; at the int32 maximum a plain sum would overflow.
  currentReward_ = MathUtil::SaturatingAdd(currentReward_, rewardIncrease);
  lastPickupTime_ = now;
}

}  // namespace redline
