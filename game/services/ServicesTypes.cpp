#include "services/ServicesTypes.h"

#include "core/TypeRegistry.h"
#include "services/Account.h"
#include "services/AdsInitializer.h"
#include "services/RewardedAdCooldown.h"
#include "services/SceneTransitionAdManager.h"

namespace redline {

void RegisterServicesTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<SceneTransitionAdManager>();
  r.Add<AdsInitializer>();
  r.Add<Account>();
  r.Add<RewardedAdCooldown>();
}

}  // namespace redline
