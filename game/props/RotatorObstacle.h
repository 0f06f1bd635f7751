#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "physics/RigidBody.h"

namespace redline {

// A spinning pusher: turns its kinematic body about its own Y axis at rotationSpeed degrees
// per second, each physics step, through kinematic moves, so it shoves whatever it meets. The
// body is made kinematic on the first frame whatever the scene set.
class RotatorObstacle : public Component {
  REDLINE_COMPONENT(RotatorObstacle)
 public:
  static void Describe(TypeBuilder<RotatorObstacle>& t) {
    t.Requires<RigidBody>().Field("rotationSpeed", &RotatorObstacle::rotationSpeed);
  }

  float rotationSpeed = 100.0f;
  Ref<RigidBody> rb;

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace redline
