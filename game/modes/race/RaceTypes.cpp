/*
 * Adds the race's scene components to the global registry; AllowedCars and CarPose are plain
 * helpers that those components call, so they are not listed.
 */
#include "race/RaceTypes.h"

#include "core/TypeRegistry.h"
#include "race/CarCheckpointManager.h"
#include "race/CarRespawnSync.h"
#include "race/CarReturnToScene.h"
#include "race/Checkpoint.h"
#include "race/RespawnZone.h"
#include "race/WinZone.h"

namespace redline {

void RegisterRaceTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarCheckpointManager>();
  r.Add<CarRespawnSync>();
  r.Add<CarReturnToScene>();
  r.Add<Checkpoint>();
  r.Add<RespawnZone>();
  r.Add<WinZone>();
}

}  // namespace redline
