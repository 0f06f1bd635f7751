/*
 * Takes the client through connection and lobby to the spawn of its car. The first frame either
 * tries the spawn or connects; from there OnMasterReady leads to the lobby and OnLobbyJoined to
 * TrySpawn. SpawnSelectedCar passes spawnedCar to the shared spawn helper, and OnAfterFrame has
 * the camera follow the car that reference holds.
 */
#include "multiplayer/CarSpawner.h"

#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "multiplayer/SelectedCarSpawn.h"
#include "net/views/NetworkSystem.h"
#include "render/Camera.h"

namespace redline {

void CarSpawner::Describe(TypeBuilder<CarSpawner>& t) {
  t.Field("spawnPoints", &CarSpawner::spawnPoints)
      .Field("randomSpawn", &CarSpawner::randomSpawn)
      .Field("spawnIndex", &CarSpawner::spawnIndex)
      .Field("playerCamera", &CarSpawner::playerCamera)
      .Field("cameraOffset", &CarSpawner::cameraOffset)
      .Field("positionSmoothTime", &CarSpawner::positionSmoothTime)
      .Field("rotationLerpSpeed", &CarSpawner::rotationLerpSpeed)
      .Field("spawnByPlayerSlot", &CarSpawner::spawnByPlayerSlot)
      .Method("SpawnSelectedCar", &CarSpawner::SpawnSelectedCar);
}

void CarSpawner::OnFirstFrame() {
  RoomClient& client = NetworkSystem::Current().Client();
  if (client.IsConnected()) {
    TrySpawn();
    return;
  }
  Log::Info("[CarSpawner] Not connected → Connecting to Vorrel...");
  client.Connect();
}

void CarSpawner::OnMasterReady() {
  Log::Info("[CarSpawner] Connected → joining lobby...");
  NetworkSystem::Current().Client().JoinLobby();
}

void CarSpawner::OnLobbyJoined() {
  Log::Info("[CarSpawner] Ready → spawning car");
  TrySpawn();
}

void CarSpawner::TrySpawn() {
  if (spawned) return;
  const RoomClient& client = NetworkSystem::Current().Client();
  // A refused try leaves spawned false, so a later lobby join can try again; nothing here polls in
  // between.
  if (!client.IsConnectedAndReady() || !client.InRoom()) {
    Log::Warning("[CarSpawner] Vorrel not ready yet. Waiting...");
    return;
  }
  // The room client's local player record always exists and is always the local one; in a
  // room only its actor number could still be missing.
  if (client.LocalPlayer().actor == 0) {
    Log::Warning("[CarSpawner] No local player yet.");
    return;
  }
  SpawnSelectedCar();
  spawned = true;
}

// Does not look at spawned: the once-only guard is in TrySpawn, so a direct call goes to the spawn
// helper again and leaves the flag as it was.
void CarSpawner::SpawnSelectedCar() {
  SelectedCarSpawn::SpawnWithCamera(*this, spawnPoints, spawnByPlayerSlot, randomSpawn, spawnIndex,
                                    playerCamera.Get(), cameraOffset, spawnedCar);
}

void CarSpawner::OnAfterFrame() {
  // This also runs before the spawn, while there is no car to hand over. cameraVelocity is a
  // member so that its value lasts from one frame to the next.
  SelectedCarSpawn::FollowOwnCar(spawnedCar.Get(), playerCamera.Get(), cameraOffset, positionSmoothTime,
                                 rotationLerpSpeed, cameraVelocity);
}

}  // namespace redline
