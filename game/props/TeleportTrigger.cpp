/*
 * Applies the jump here by a direct call, then sends the same pose out, because the OthersBuffered
 * target leaves out the device that makes the call.
 */
#include "props/TeleportTrigger.h"

#include "net/views/NetworkView.h"
#include "physics/Collider.h"
#include "props/NetworkExtensions.h"

namespace redline {

void TeleportTrigger::OnTriggerEnter(Collider& other) {
  NetworkView* view = other.Object().GetComponent<NetworkView>();
  if (!view || !view->IsMine()) return;
  const Transform& target = teleportTarget->GetTransform();
  NetworkExtensions::RPC_Teleport(*view, target.Position(), target.Rotation());
  view->Call("RPC_Teleport", RemoteTarget::OthersBuffered, target.Position(), target.Rotation());
}

}  // namespace redline
