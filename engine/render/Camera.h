#pragma once

#include "core/Component.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace redline {

// A perspective view from its object's transform, looking along the object's +Z. The main
// camera is the enabled camera on an active object tagged "MainCamera" of the highest depth,
// the first made among equals: a map's fly-in or on-foot view takes over from the scene's
// camera while it is there, and hands back when it goes. Follow cameras move the object, the
// window backend draws through it.
class Camera : public Component {
  REDLINE_COMPONENT(Camera)
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth);
  }

  // The current device's main camera, or none.
  static Camera* Main();

  // Pixels from the bottom left of a view of the given size; z is the distance in front of
  // the camera along its forward axis (negative behind it, where x and y mean nothing).
  Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& viewSize) const;
  // The same for the device's current screen resolution.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;  // the highest wins the main camera
};

}  // namespace redline
