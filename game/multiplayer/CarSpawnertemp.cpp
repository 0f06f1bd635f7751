/*
 * Puts one car into the room on the first frame if the client is already there; otherwise it
 * spawns nothing, as no later callback tries again.
 */
#include "multiplayer/CarSpawnertemp.h"

#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "net/views/NetworkSystem.h"

namespace redline {

void CarSpawnertemp::OnFirstFrame() {
  const RoomClient& client = NetworkSystem::Current().Client();
  if (client.IsConnectedAndReady() && client.InRoom()) SpawnMyCar();
}

void CarSpawnertemp::SpawnMyCar() {
  // The empty check also protects the modulo below, which would divide by zero without points.
  if (!carPrefab.IsSet() || spawnPoints.empty()) {
    Log::Error("Car prefab or spawn points not set!");
    return;
  }
  NetworkSystem& net = NetworkSystem::Current();
  // With 4 points, actor 3 takes index 3 and actor 4 wraps round to index 0.
  size_t index = static_cast<size_t>(net.Client().LocalPlayer().actor) % spawnPoints.size();
  SceneObject* point = spawnPoints[index].Get();
  // An unset entry stands for the spawner's own place.
  Transform& at = point != nullptr ? point->GetTransform() : GetTransform();
  net.Instantiate(carPrefab.name, at.Position(), at.Rotation(), 0);
}

}  // namespace redline
