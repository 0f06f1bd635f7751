/*
 * Moves a network view's object by writing its transform on this device; nothing here sends the
 * move on.
 */
#include "props/NetworkExtensions.h"

#include "core/SceneObject.h"
#include "net/views/NetworkView.h"

namespace redline::NetworkExtensions {

void RPC_Teleport(NetworkView& view, const Vector3& position, const Quaternion& rotation) {
  Transform& transform = view.Object().GetTransform();
  transform.SetPosition(position);
  transform.SetRotation(rotation);
}

}  // namespace redline::NetworkExtensions
