/*
 * Picks the main camera by a fresh scan of the current device's world on each call, and projects
 * world points to pixels by perspective division. The overload without a view size passes the
 * screen resolution to the other.
 */
#include "render/Camera.h"

#include <cmath>
#include <numbers>

#include "core/Device.h"
#include "core/Transform.h"
#include "render/ScreenState.h"

namespace redline {

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : Device::Current().GetWorld().FindComponents<Camera>())
    if (c->Enabled() && c->Object().CompareTag(kMainCameraTag) && (!best || c->depth > best->depth)) best = c;
  return best;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& viewSize) const {
  const Transform& t = GetTransform();
  // Camera space ignores the object's scale: a scaled camera still sees the same picture.
  const Vector3 p = t.Rotation().Inverse() * (world - t.Position());
  const float halfHeight = std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float aspect = viewSize.y > 0.0f ? viewSize.x / viewSize.y : 1.0f;
  const float z = p.z;
  // A point in the camera's own plane would divide by zero; the returned z still reports 0.
  const float denom = z != 0.0f ? z : 1e-6f;
  const float nx = p.x / (denom * halfHeight * aspect);
  const float ny = p.y / (denom * halfHeight);
  // Maps -1..1 across the view to pixels without clamping: 200 pixels wide, nx = 0.5 gives x = 150
  // and nx = 1.5 gives 250, outside the view.
  return {(nx + 1.0f) * 0.5f * viewSize.x, (ny + 1.0f) * 0.5f * viewSize.y, z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Resolution r = GetDevice().Slot<ScreenState>().CurrentResolution();
  return WorldToScreenPoint(world, Vector2(static_cast<float>(r.width), static_cast<float>(r.height)));
}

}  // namespace redline
