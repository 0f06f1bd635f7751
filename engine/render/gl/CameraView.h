#pragma once

#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline {

class Camera;

// The main camera as one frame draws it: its matrices for a view of a given size and its
// axes in world space (billboards face along them).
struct CameraView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 position;
  Quaternion rotation;
  Vector3 right;
  Vector3 up;
  Vector3 forward;
  float fieldOfView = 60.0f;
  float aspect = 1.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  static CameraView Of(const Camera& camera, int width, int height);
  // The point's depth in normalised device coordinates (-1 at the near plane, 1 at the far).
  float DeviceDepth(const Vector3& world) const;
};

}  // namespace redline
