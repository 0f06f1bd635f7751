/*
 * Hands the arena's component classes to the single global TypeRegistry, with one Add call for
 * each class.
 */
#include "arena/ArenaTypes.h"

#include "arena/CarHealth.h"
#include "arena/HealthUIManager.h"
#include "arena/UIHealthEntry.h"
#include "core/TypeRegistry.h"

namespace redline {

void RegisterArenaTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarHealth>();
  r.Add<HealthUIManager>();
  r.Add<UIHealthEntry>();
}

}  // namespace redline
