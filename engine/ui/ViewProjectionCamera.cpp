/*
 * Projects world points to viewport pixels through one combined matrix. Perspective builds that
 * matrix from a pose and lens; WorldToScreenPoint applies it, then the perspective divide and the
 * viewport scale.
 */
#include "ui/ViewProjectionCamera.h"

namespace redline {

ViewProjectionCamera ViewProjectionCamera::Perspective(const Vector3& position, const Quaternion& rotation,
                                                       float fieldOfView, Vector2 viewportSize, float nearPlane,
                                                       float farPlane) {
  // A viewport with no height gets a square aspect instead of a division by zero.
  const float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
  return ViewProjectionCamera(
      Matrix4x4::Perspective(fieldOfView, aspect, nearPlane, farPlane) * Matrix4x4::WorldToCamera(position, rotation),
      viewportSize);
}

Vector3 ViewProjectionCamera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
  // For a perspective projection w is the eye-space depth in front of the camera.
  const float w = clip.w != 0.0f ? clip.w : 1e-20f;
  const float ndcX = clip.x / w;
  const float ndcY = clip.y / w;
  // Maps -1..1 to 0..size, so ndcX 0.5 on a 1000 pixel wide viewport gives 750; z is the
  // unadjusted clip w.
  return {(ndcX + 1.0f) * 0.5f * viewport_.x, (ndcY + 1.0f) * 0.5f * viewport_.y, clip.w};
}

}  // namespace redline
