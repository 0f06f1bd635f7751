/*
 * Spreads one respawn pose from the car's owner to its copies, with the local jump and the
 * received call sharing Apply.
 */
#include "race/CarRespawnSync.h"

#include "core/SceneObject.h"
#include "race/CarPose.h"

namespace redline {

void CarRespawnSync::RespawnForAll(const Vector3& pos, const Quaternion& rot, bool buffered) {
  NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return;
  // Applied before sending, so the owner's car jumps without waiting for the network.
  Apply(pos, rot);
  view->Call("RPC_Respawn", buffered ? RemoteTarget::AllBuffered : RemoteTarget::All, pos, rot);
}

void CarRespawnSync::RPC_Respawn(Vector3 pos, Quaternion rot, const NetworkMessageInfo& info) {
  const NetworkView* view = NetworkView::Of(*this);
  // Sender 0 is refused separately, so it cannot match a view whose owner is also 0.
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  Apply(pos, rot);
}

void CarRespawnSync::Apply(const Vector3& pos, const Quaternion& rot) { CarPose::PlaceAtRest(Object(), pos, rot); }

}  // namespace redline
