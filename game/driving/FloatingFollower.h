#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

// Hovers above target at the height set when it starts, with a bob, and looks at it. Without
// a target it warns once and switches itself off.
class FloatingFollower : public Component {
  REDLINE_COMPONENT(FloatingFollower)
 public:
  static void Describe(TypeBuilder<FloatingFollower>& t) {
    t.Field("target", &FloatingFollower::target)
        .Field("followSpeed", &FloatingFollower::followSpeed)
        .Field("rotationSpeed", &FloatingFollower::rotationSpeed)
        .Field("hoverHeight", &FloatingFollower::hoverHeight)
        .Field("floatAmplitude", &FloatingFollower::floatAmplitude)
        .Field("floatFrequency", &FloatingFollower::floatFrequency);
  }

  Ref<SceneObject> target;
  float followSpeed = 2.0f;
  float rotationSpeed = 5.0f;
  float hoverHeight = 2.0f;
  float floatAmplitude = 0.5f;
  float floatFrequency = 1.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Vector3 offset_;
};

}  // namespace redline
