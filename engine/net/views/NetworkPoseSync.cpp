/*
 * Writes or reads one pose through the stream and, between reads, eases the object toward the last
 * pose received. OnSerializeView sets the target and OnFrame consumes it, so a copy stays where it
 * is until its first complete read.
 */
#include "net/views/NetworkPoseSync.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "net/views/NetworkView.h"
#include "physics/RigidBody.h"

namespace redline {

void NetworkPoseSync::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
  Transform& transform = GetTransform();
  RigidBody* body = syncVelocity ? GetComponent<RigidBody>() : nullptr;
  if (stream.IsWriting()) {
    stream.SendNext(transform.Position());
    stream.SendNext(transform.Rotation());
    // Zero is sent when there is no body, because the reader takes a third value whenever its own
    // syncVelocity is set; both sides need the same setting.
    if (syncVelocity) stream.SendNext(body != nullptr ? body->Velocity() : Vector3::Zero());
    return;
  }
  Vector3 position = stream.ReceiveNext<Vector3>();
  Quaternion rotation = stream.ReceiveNext<Quaternion>();
  Vector3 received = syncVelocity ? stream.ReceiveNext<Vector3>() : Vector3::Zero();
  // Tested after all the reads and before any assignment, so a short or mismatched stream leaves
  // the previous target whole.
  if (stream.Failed()) return;
  targetPosition = position;
  targetRotation = rotation;
  velocity = received;
  if (body != nullptr) body->SetVelocity(velocity);
  if (!hasTarget || Vector3::Distance(transform.Position(), targetPosition) > teleportDistance) {
    transform.SetPositionAndRotation(targetPosition, targetRotation);
  }
  hasTarget = true;
}

void NetworkPoseSync::OnFrame() {
  if (!hasTarget) return;
  NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr || view->IsMine()) return;
  float dt = Time::FrameTime();
  // The latest pose moves on with its velocity until the next one arrives.
  targetPosition = targetPosition + velocity * dt;
  // With smoothing 10 and a frame of 0.02 s, t is 0.2; from 0.1 s on it is 1, so a long frame
  // lands on the target and not past it.
  float t = std::clamp(smoothing * dt, 0.0f, 1.0f);
  Transform& transform = GetTransform();
  transform.SetPositionAndRotation(MathUtil::Lerp(transform.Position(), targetPosition, t),
                                   Quaternion::Slerp(transform.Rotation(), targetRotation, t));
}

}  // namespace redline
