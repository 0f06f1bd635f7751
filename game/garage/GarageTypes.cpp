#include "garage/GarageTypes.h"

#include "core/TypeRegistry.h"
#include "garage/CarData.h"
#include "garage/CarManager.h"

namespace redline {

void RegisterGarageTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarData>();
  r.Add<CarManager>();
}

}  // namespace redline
