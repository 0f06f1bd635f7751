/*
 * Starts a room-wide scene load when a player enters the volume.
 */
#include "props/SceneChangeTrigger.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "net/views/NetworkSystem.h"
#include "physics/Collider.h"

namespace redline {

void SceneChangeTrigger::OnTriggerEnter(Collider& other) {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  // Without the master test, each device seeing the entry would ask for the load.
  if (!other.Object().CompareTag("Player") || !net.Client().IsMaster()) return;
  net.LoadSceneForRoom(sceneToLoad);
}

}  // namespace redline
