#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Ref.h"
#include "services/RewardedAdCooldown.h"

namespace redline {

// The coins of the free-coins button, bound as its scene listener: a click while the button's
// cooldown is idle pays coinReward through the hub (and the cooldown then starts); a click
// during the cooldown pays nothing, since it shows the rewarded ad, whose completion ends the
// wait for the next payout. Scene listeners run before the cooldown's own, so the state read
// here is the one the click found.
class FreeCoinsReward : public Component {
  REDLINE_COMPONENT(FreeCoinsReward)
 public:
  static void Describe(TypeBuilder<FreeCoinsReward>& t) {
    t.Field("cooldown", &FreeCoinsReward::cooldown)
        .Field("coinReward", &FreeCoinsReward::coinReward)
        .Method("Claim", &FreeCoinsReward::Claim);
  }

  Ref<RewardedAdCooldown> cooldown;
  std::int32_t coinReward = 30;

  void Claim();
};

}  // namespace redline
