#include "garage/GarageTypes.h"

#include "core/TypeRegistry.h"
#include "garage/CarData.h"
#include "garage/CarManager.h"
#include "garage/DefaultDataSelector.h"
#include "garage/RankDisplay.h"
#include "garage/WinRequirementButton.h"

namespace redline {

void RegisterGarageTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarData>();
  r.Add<CarManager>();
  r.Add<RankDisplay>();
  r.Add<WinRequirementButton>();
  r.Add<DefaultDataSelector>();
}

}  // namespace redline
