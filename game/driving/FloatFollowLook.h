#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// Hovers above followTarget with a bob, easing there at followSpeed, and looks at a point of
// interest drawn at random from lookTargets every changeLookInterval seconds. hoverHeight is
// read every frame.
class FloatFollowLook : public Component {
  REDLINE_COMPONENT(FloatFollowLook)
 public:
  static void Describe(TypeBuilder<FloatFollowLook>& t) {
    t.Field("followTarget", &FloatFollowLook::followTarget)
        .Field("lookTargets", &FloatFollowLook::lookTargets)
        .Field("followSpeed", &FloatFollowLook::followSpeed)
        .Field("hoverHeight", &FloatFollowLook::hoverHeight)
        .Field("floatAmplitude", &FloatFollowLook::floatAmplitude)
        .Field("floatFrequency", &FloatFollowLook::floatFrequency)
        .Field("rotationSpeed", &FloatFollowLook::rotationSpeed)
        .Field("changeLookInterval", &FloatFollowLook::changeLookInterval);
  }

  Ref<SceneObject> followTarget;
  std::vector<Ref<SceneObject>> lookTargets;
  float followSpeed = 3.0f;
  float hoverHeight = 2.0f;
  float floatAmplitude = 0.5f;
  float floatFrequency = 1.0f;  // radians a second
  float rotationSpeed = 2.0f;
  float changeLookInterval = 4.0f;

  SceneObject* CurrentLookTarget() const { return currentLookTarget_.Get(); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void PickLookTarget();

  Ref<SceneObject> currentLookTarget_;
  float nextLookTime_ = 0.0f;
};

}  // namespace redline
