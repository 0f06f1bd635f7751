#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

// Follows a target set in the scene at an offset turned by the target's rotation (not its
// scale) and looks where the target looks, so it keeps the heading even when the target is
// out of view.
class FollowBehindCamera : public Component {
  REDLINE_COMPONENT(FollowBehindCamera)
 public:
  static void Describe(TypeBuilder<FollowBehindCamera>& t) {
    t.Field("target", &FollowBehindCamera::target)
        .Field("offset", &FollowBehindCamera::offset)
        .Field("followSpeed", &FollowBehindCamera::followSpeed)
        .Field("rotationSpeed", &FollowBehindCamera::rotationSpeed);
  }

  Ref<SceneObject> target;
  Vector3 offset{0.0f, 3.0f, -6.0f};
  float followSpeed = 5.0f;    // per second
  float rotationSpeed = 5.0f;  // per second

  void OnAfterFrame() override;
};

}  // namespace redline
