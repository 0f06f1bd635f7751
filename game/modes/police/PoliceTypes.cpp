/*
 * Adds the chase's scene components to the global registry; MenuReturn is instead attached from
 * code.
 */
#include "police/PoliceTypes.h"

#include "core/TypeRegistry.h"
#include "police/CarGameManager.h"
#include "police/RacerCar.h"

namespace redline {

void RegisterPoliceTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarGameManager>();
  r.Add<RacerCar>();
}

}  // namespace redline
