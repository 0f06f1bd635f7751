/*
 * Applies a received teleport to this device's copy once the sender is known to own the view.
 */
#include "props/TeleportReceiver.h"

#include "core/SceneObject.h"
#include "net/views/NetworkView.h"
#include "props/NetworkExtensions.h"

namespace redline {

void TeleportReceiver::RPC_Teleport(Vector3 position, Quaternion rotation, const NetworkMessageInfo& info) {
  NetworkView* view = GetComponent<NetworkView>();
  // Sender 0 is refused separately, so it can't match a view whose owner is 0.
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  NetworkExtensions::RPC_Teleport(*view, position, rotation);
}

}  // namespace redline
