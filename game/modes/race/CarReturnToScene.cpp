/*
 * Takes the local player out of the race on touching a tagged trigger; the tag is tested first, so
 * other triggers cost no view lookup, and the scene loads even outside a room.
 */
#include "race/CarReturnToScene.h"

#include "core/Device.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/Collider.h"

namespace redline {

void CarReturnToScene::OnTriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("ReturnCube")) return;
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return;
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  if (client.InRoom()) client.LeaveRoom();
  GetDevice().Scenes().LoadScene(sceneName);
}

}  // namespace redline
