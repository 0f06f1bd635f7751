#pragma once

#include <vector>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

// Creates one fixed car template at the spawn point of the local actor number modulo the
// number of points (actor 1 takes the second point), on its first frame, in a room only.
class CarSpawnertemp : public RoomCallbacksComponent {
  REDLINE_COMPONENT(CarSpawnertemp)

 public:
  static void Describe(TypeBuilder<CarSpawnertemp>& t) {
    t.Field("carPrefab", &CarSpawnertemp::carPrefab).Field("spawnPoints", &CarSpawnertemp::spawnPoints);
  }

  TemplateRef carPrefab;
  std::vector<Ref<SceneObject>> spawnPoints;

  void OnFirstFrame() override;

 private:
  void SpawnMyCar();
};

}  // namespace redline
