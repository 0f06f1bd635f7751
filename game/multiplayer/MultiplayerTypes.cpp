#include "multiplayer/MultiplayerTypes.h"

#include "core/TypeRegistry.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/CarSpawnertemp.h"
#include "multiplayer/MatchStartButton.h"
#include "multiplayer/offlineCarSpawner.h"

namespace redline {

void RegisterMultiplayerTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<MatchStartButton>();
  r.Add<CarSpawner>();
  r.Add<offlineCarSpawner>();
  r.Add<CarSpawnertemp>();
}

}  // namespace redline
