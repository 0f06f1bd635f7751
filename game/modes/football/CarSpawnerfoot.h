#pragma once

#include <vector>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

// Puts the local player's team car on the pitch once, on its first frame, when the client is
// connected and ready. Odd actor numbers play for team A, even ones for team B; actors 1 and
// 2 take slot 0 of their team, 3 and 4 slot 1, and so on, players beyond a team's list sharing
// its last point. The created car gets a CarTeam, and the device's own car a local copy of the
// follow camera template aimed at it.
class CarSpawnerfoot : public RoomCallbacksComponent {
  REDLINE_COMPONENT(CarSpawnerfoot)
 public:
  static void Describe(TypeBuilder<CarSpawnerfoot>& t) {
    t.Field("cameraPrefab", &CarSpawnerfoot::cameraPrefab)
        .Field("teamACarPrefab", &CarSpawnerfoot::teamACarPrefab)
        .Field("teamASpawnPoints", &CarSpawnerfoot::teamASpawnPoints)
        .Field("teamBCarPrefab", &CarSpawnerfoot::teamBCarPrefab)
        .Field("teamBSpawnPoints", &CarSpawnerfoot::teamBSpawnPoints);
  }

  TemplateRef cameraPrefab;
  TemplateRef teamACarPrefab;
  std::vector<Ref<SceneObject>> teamASpawnPoints;
  TemplateRef teamBCarPrefab;
  std::vector<Ref<SceneObject>> teamBSpawnPoints;

  // Team (0 = A, 1 = B) and slot of an actor number.
  static int TeamOf(int actor);
  static int SlotOf(int actor);

  void OnFirstFrame() override;

  // The car this device created, none before or when the spawn failed.
  SceneObject* SpawnedCar() const { return spawnedCar_.Get(); }
  SceneObject* SpawnedCamera() const { return spawnedCamera_.Get(); }

 private:
  void Spawn();
  void AttachCamera(SceneObject& car);

  Ref<SceneObject> spawnedCar_;
  Ref<SceneObject> spawnedCamera_;
};

}  // namespace redline
