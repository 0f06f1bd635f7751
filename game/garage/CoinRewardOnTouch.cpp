/*
 * Pays coins to tagged objects that enter the trigger, raising the payout by a fixed step each
 * time. The cooldown is tested before the tag, so while it runs even an object with another tag
 * gets the cooldown message. A refused tag returns before the timer is touched and so starts no
 * cooldown.
 */
#include "garage/CoinRewardOnTouch.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"
#include "physics/Collider.h"

namespace redline {

void CoinRewardOnTouch::OnFirstFrame() { currentReward_ = baseCoinReward; }

void CoinRewardOnTouch::OnTriggerEnter(Collider& other) {
  const float now = Time::SinceStart();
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
    Log::Error("🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene.");
  }
  // With the defaults, successive touches pay 100, 110, then 120.
  currentReward_ += rewardIncrease;
  lastPickupTime_ = now;
}

}  // namespace redline
