#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

class Transform;

// Follows the target handed over by SetTarget at a point in the target's frame (its
// rotation and scale apply), with the height damped on top of the position, looking at the
// target. Runs after the frame so it sees the target's final pose.
class PlayerCameraFollow : public Component {
  REDLINE_COMPONENT(PlayerCameraFollow)
 public:
  static void Describe(TypeBuilder<PlayerCameraFollow>& t) {
    t.Field("offset", &PlayerCameraFollow::offset)
        .Field("smoothSpeed", &PlayerCameraFollow::smoothSpeed)
        .Field("heightDamping", &PlayerCameraFollow::heightDamping);
  }

  Vector3 offset{0.0f, 5.0f, -10.0f};
  float smoothSpeed = 5.0f;    // per second, position and rotation
  float heightDamping = 2.0f;  // per second, the height on top

  // None stops the following.
  void SetTarget(Transform* target);
  void OnAfterFrame() override;

 private:
  Ref<SceneObject> target_;
};

}  // namespace redline
