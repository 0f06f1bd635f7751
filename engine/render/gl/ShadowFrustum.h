#pragma once

#include <optional>

#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline {

// Where the sun's shadow map looks: an orthographic box along the light direction around the
// part of the camera's view that gets shadows (near clip to the shadow distance). The box is
// a sphere's width, so it does not change size as the camera turns, and its centre moves in
// whole texels, so shadow edges stay put while the camera moves. Its depth reaches back
// towards the light to take in every caster that can throw a shadow into the view.
class ShadowFrustum {
 public:
  struct View {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearClip = 0.3f;
    float distance = 60.0f;  // how far from the camera shadows are drawn
  };
  struct Bounds {
    Vector3 min, max;  // world space, axis aligned
  };

  struct Fitted {
    Matrix4x4 lightViewProjection;  // world to the map's clip space (-1..1 inside the box)
    float texelSize = 0.0f;         // metres one texel of the map covers
  };
  static Fitted Fit(const View& view, const Vector3& lightDirection, const std::optional<Bounds>& casters,
                       int mapSize);
};

}  // namespace redline
