#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Quaternion.h"

namespace redline {

// Remembers target's local rotation on the first frame and restores it on request.
class ResetRotation : public Component {
  REDLINE_COMPONENT(ResetRotation)
 public:
  static void Describe(TypeBuilder<ResetRotation>& t) {
    t.Field("target", &ResetRotation::target).Method("ResetTargetRotation", &ResetRotation::ResetTargetRotation);
  }

  Ref<SceneObject> target;

  void ResetTargetRotation();

  void OnFirstFrame() override;

 private:
  Quaternion initialRotation_ = Quaternion::Identity();
};

}  // namespace redline
