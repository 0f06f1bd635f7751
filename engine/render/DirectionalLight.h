#pragma once

#include "core/Component.h"
#include "core/math/Color.h"
#include "core/math/Vector3.h"

namespace redline {

// Light from far away (the sun), shining along its object's forward axis: turning the object
// turns the light. Colour times intensity is what the window backend lights the scene with;
// shadows follow the device's quality settings.
class DirectionalLight : public Component {
  REDLINE_COMPONENT(DirectionalLight)
 public:
  static void Describe(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("castShadows", &DirectionalLight::castShadows);
  }

  // The current device's sun: the first enabled light on an active object, or none.
  static DirectionalLight* Sun();

  // The direction the light travels in, in world space.
  Vector3 Direction() const;

  Color color = Color::White();
  float intensity = 1.0f;
  bool castShadows = true;
};

}  // namespace redline
