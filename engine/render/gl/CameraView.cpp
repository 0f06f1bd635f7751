/*
 * Takes a snapshot of a camera's pose and lens as matrices and axes for one view size; later
 * camera changes do not reach it.
 */
#include "render/gl/CameraView.h"

#include <algorithm>

#include "core/Transform.h"
#include "render/Camera.h"

namespace redline {

CameraView CameraView::Of(const Camera& camera, int width, int height) {
  const Transform& t = camera.GetTransform();
  CameraView v;
  v.position = t.Position();
  const Quaternion r = t.Rotation();
  v.rotation = r;
  v.right = r * Vector3::Right();
  v.up = r * Vector3::Up();
  v.forward = r * Vector3::Forward();
  v.fieldOfView = camera.fieldOfView;
  // A view without height gets a square aspect instead of a division by zero.
  v.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  v.nearClip = std::max(1e-3f, camera.nearClip);
  // Far stays beyond near, because the perspective matrix divides by their difference.
  v.farClip = std::max(v.nearClip * 1.001f, camera.farClip);
  v.view = Matrix4x4::WorldToCamera(v.position, r);
  v.projection = Matrix4x4::Perspective(v.fieldOfView, v.aspect, v.nearClip, v.farClip);
  v.viewProjection = v.projection * v.view;
  return v;
}

float CameraView::DeviceDepth(const Vector3& world) const {
  const Vector4 clip = viewProjection * Vector4(world, 1.0f);
  // A point with w = 0 has no finite depth, so it counts as lying at the far plane.
  return clip.w != 0.0f ? clip.z / clip.w : 1.0f;
}

}  // namespace redline
