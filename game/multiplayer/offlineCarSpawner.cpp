/*
 * Spawns the selected car on the first frame if the client is ready in a room, and moves the
 * camera behind it after each frame. Both steps go through SelectedCarSpawn, with spawnedCar and
 * cameraVelocity kept here between frames.
 */
#include "multiplayer/offlineCarSpawner.h"

#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "multiplayer/SelectedCarSpawn.h"
#include "net/views/NetworkSystem.h"
#include "render/Camera.h"

namespace redline {

void offlineCarSpawner::Describe(TypeBuilder<offlineCarSpawner>& t) {
  t.Field("spawnPoints", &offlineCarSpawner::spawnPoints)
      .Field("randomSpawn", &offlineCarSpawner::randomSpawn)
      .Field("spawnIndex", &offlineCarSpawner::spawnIndex)
      .Field("playerCamera", &offlineCarSpawner::playerCamera)
      .Field("cameraOffset", &offlineCarSpawner::cameraOffset)
      .Field("positionSmoothTime", &offlineCarSpawner::positionSmoothTime)
      .Field("rotationLerpSpeed", &offlineCarSpawner::rotationLerpSpeed)
      .Field("spawnByPlayerSlot", &offlineCarSpawner::spawnByPlayerSlot)
      .Method("SpawnSelectedCar", &offlineCarSpawner::SpawnSelectedCar);
}

void offlineCarSpawner::OnFirstFrame() {
  const RoomClient& client = NetworkSystem::Current().Client();
  // An actor number of 0 counts as not ready. A failed check is not repeated: a later spawn needs
  // a call to SpawnSelectedCar, which makes no such check itself.
  if (client.IsConnectedAndReady() && client.InRoom() && client.LocalPlayer().actor != 0) {
    SpawnSelectedCar();
  } else {
    Log::Warning("[CarSpawner] Vorrel not ready or not local player.");
  }
}

void offlineCarSpawner::SpawnSelectedCar() {
  SelectedCarSpawn::SpawnWithCamera(*this, spawnPoints, spawnByPlayerSlot, randomSpawn, spawnIndex,
                                    playerCamera.Get(), cameraOffset, spawnedCar);
}

// Does nothing while there is no car, so it needs no guard for a spawn that was skipped or failed.
void offlineCarSpawner::OnAfterFrame() {
  SelectedCarSpawn::FollowOwnCar(spawnedCar.Get(), playerCamera.Get(), cameraOffset, positionSmoothTime,
                                 rotationLerpSpeed, cameraVelocity);
}

}  // namespace redline
