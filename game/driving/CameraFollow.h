#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

class Transform;

// The scene's one follow camera: a point in the target's frame, looking at the target.
// A second one created while a live one exists destroys its whole object. The instance is
// device-wide and never cleared; once its object is gone the next one created takes over.
class CameraFollow : public Component {
  REDLINE_COMPONENT(CameraFollow)
 public:
  static void Describe(TypeBuilder<CameraFollow>& t) {
    t.Field("offset", &CameraFollow::offset)
        .Field("followSpeed", &CameraFollow::followSpeed)
        .Field("rotateSpeed", &CameraFollow::rotateSpeed);
  }

  // The device's slot for the instance.
  struct InstanceSlot {
    Ref<CameraFollow> instance;
  };
  // The current device's instance (none once its object is gone).
  static CameraFollow* Instance();

  Vector3 offset{0.0f, 5.0f, -10.0f};
  float followSpeed = 5.0f;  // per second
  float rotateSpeed = 5.0f;  // per second

  void SetTarget(Transform* target);
  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  Ref<SceneObject> target_;
};

}  // namespace redline
