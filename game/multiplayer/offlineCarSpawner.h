#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

class Camera;

// CarSpawner without the connection steps: one attempt on its first frame, which needs the
// client ready and in a room, then the same follow camera.
class offlineCarSpawner : public Component {
  REDLINE_COMPONENT(offlineCarSpawner)

 public:
  static void Describe(TypeBuilder<offlineCarSpawner>& t);

  std::vector<Ref<SceneObject>> spawnPoints;
  bool randomSpawn = true;
  int spawnIndex = 0;
  Ref<Camera> playerCamera;
  Vector3 cameraOffset{0, 5, -10};
  float positionSmoothTime = 0.15f;
  float rotationLerpSpeed = 10.0f;
  // In a room, take the point of the local player's place among the room's players (PlayerSlot)
  // over randomSpawn and spawnIndex, so no two cars start inside each other.
  bool spawnByPlayerSlot = false;

  void SpawnSelectedCar();
  SceneObject* SpawnedCar() const { return spawnedCar.Get(); }

  void OnFirstFrame() override;
  void OnAfterFrame() override;

 private:
  Ref<SceneObject> spawnedCar;
  Vector3 cameraVelocity;
};

}  // namespace redline
