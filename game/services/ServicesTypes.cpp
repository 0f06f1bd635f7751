/*
 * Puts seven component types from the services folder into the one global type registry, and does
 * nothing else. A component added to that folder needs its own include and Add line here.
 */
#include "services/ServicesTypes.h"

#include "core/TypeRegistry.h"
#include "services/Account.h"
#include "services/AdsInitializer.h"
#include "services/CloudSaveManager.h"
#include "services/CloudSyncOnly.h"
#include "services/RewardedAdCooldown.h"
#include "services/SceneTransitionAdManager.h"
#include "services/leaderboard.h"

namespace redline {

void RegisterServicesTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<SceneTransitionAdManager>();
  r.Add<AdsInitializer>();
  r.Add<Account>();
  r.Add<leaderboard>();
  r.Add<CloudSaveManager>();
  r.Add<CloudSyncOnly>();
  r.Add<RewardedAdCooldown>();
}

}  // namespace redline
