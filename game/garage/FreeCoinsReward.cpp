/*
 * Pays the free coins on a click that finds the cooldown idle; it only reads that state and never
 * starts the cooldown itself, so the order of the button's listeners matters.
 */
#include "garage/FreeCoinsReward.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"

namespace redline {

void FreeCoinsReward::Claim() {
  const RewardedAdCooldown& wait = *cooldown;  // a missing cooldown is the scene's fault, reported
  if (wait.IsCooldown()) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error(CarManager::MissingHubError);
    return;
  }
  hub->AddCoins(coinReward);
  Log::Info(Format(GetDevice().CurrentCulture(), "🎁 Free coins: {0}! Total Coins = {1}", coinReward, hub->Coins()));
}

}  // namespace redline
