#pragma once

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/views/StreamObserver.h"
#include "physics/RigidBody.h"

namespace redline {

// The ball's state stream. The owner (the master) writes the body's position, rotation and
// velocity; a copy takes the velocity at once and, at each physics step, moves a fraction
// (10 x the step, at most all) of the way to the last position and rotation received. Until
// the first state arrives the copy is pulled toward the origin and keeps its rotation. A state
// with a non-finite value or a zero rotation is dropped. The ball's network view must observe
// it.
class BallNetwork : public NetworkedComponent, public StreamObserver {
  REDLINE_COMPONENT(BallNetwork)
 public:
  static void Describe(TypeBuilder<BallNetwork>& t) { t.Requires<RigidBody>(); }

  Vector3 NetworkPosition() const { return networkPosition_; }
  Quaternion NetworkRotation() const { return networkRotation_; }

  void OnCreated() override;
  void OnPhysicsStep() override;
  void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;

 private:
  Ref<RigidBody> body_;
  Vector3 networkPosition_;
  Quaternion networkRotation_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace redline
