#pragma once

#include "core/math/Matrix4x4.h"
#include "core/math/Vector2.h"
#include "ui/ScreenCamera.h"

namespace redline {

// A camera given by its view-projection matrix (projection * world-to-camera) and the size
// of its viewport in pixels.
class ViewProjectionCamera : public ScreenCamera {
 public:
  ViewProjectionCamera(const Matrix4x4& viewProjection, Vector2 viewportSize)
      : viewProjection_(viewProjection), viewport_(viewportSize) {}

  // A perspective camera at a pose: vertical field of view in degrees.
  static ViewProjectionCamera Perspective(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                                          Vector2 viewportSize, float nearPlane = 0.3f, float farPlane = 1000.0f);

  Vector3 WorldToScreenPoint(const Vector3& world) const override;
  void Set(const Matrix4x4& viewProjection, Vector2 viewportSize) {
    viewProjection_ = viewProjection;
    viewport_ = viewportSize;
  }

 private:
  Matrix4x4 viewProjection_;
  Vector2 viewport_;
};

}  // namespace redline
