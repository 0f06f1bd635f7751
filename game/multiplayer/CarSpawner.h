#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Camera;

// Creates the car selected in the garage over the network at a spawn point, once, and keeps a
// follow camera behind it. Started without a connection it connects and joins the lobby; every
// master-ready report joins the lobby again and every lobby join tries the spawn, which needs
// the client in a room.
class CarSpawner : public RoomCallbacksComponent {
  REDLINE_COMPONENT(CarSpawner)

 public:
  static void Describe(TypeBuilder<CarSpawner>& t);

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
  void OnMasterReady() override;
  void OnLobbyJoined() override;

 private:
  void TrySpawn();

  Ref<SceneObject> spawnedCar;
  Vector3 cameraVelocity;
  bool spawned = false;
};

}  // namespace redline
