#pragma once

#include "core/Component.h"
#include "core/NetworkedComponent.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/views/StreamObserver.h"

namespace redline {

// Streams its object's pose from the owner: position, rotation and, when syncVelocity is set
// and the object has a rigid body, the body's velocity. Copies move smoothly toward the latest
// pose (extrapolated by the velocity), and jump when it is further than teleportDistance.
// The object's network view must observe it.
class NetworkPoseSync : public NetworkedComponent, public StreamObserver {
  REDLINE_COMPONENT(NetworkPoseSync)

 public:
  static void Describe(TypeBuilder<NetworkPoseSync>& t) {
    t.Field("syncVelocity", &NetworkPoseSync::syncVelocity)
        .Field("smoothing", &NetworkPoseSync::smoothing)
        .Field("teleportDistance", &NetworkPoseSync::teleportDistance);
  }

  bool syncVelocity = false;
  // Fraction of the remaining distance covered per second, times the frame time (capped at 1).
  float smoothing = 10.0f;
  float teleportDistance = 10.0f;

  bool HasTarget() const { return hasTarget; }
  Vector3 TargetPosition() const { return targetPosition; }
  Quaternion TargetRotation() const { return targetRotation; }

  void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;
  void OnFrame() override;

 private:
  bool hasTarget = false;
  Vector3 targetPosition;
  Quaternion targetRotation;
  Vector3 velocity;
};

}  // namespace redline
