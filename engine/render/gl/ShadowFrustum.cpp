/*
 * Builds the world-to-clip matrix for a shadow map in four steps: the corners of the camera's
 * shadowed view, a sphere around them, axes along the light, and a box in those axes. It keeps no
 * state, so steadiness between frames comes only from rounding the radius and snapping the centre.
 */
#include "render/gl/ShadowFrustum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace redline {

ShadowFrustum::Fitted ShadowFrustum::Fit(const View& view, const Vector3& lightDirection, const std::optional<Bounds>& casters,
                             int mapSize) {
  const Vector3 forward = view.rotation * Vector3::Forward();
  const Vector3 right = view.rotation * Vector3::Right();
  const Vector3 up = view.rotation * Vector3::Up();
  const float tanHalf = std::tan(view.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float nearD = std::max(0.01f, view.nearClip), farD = std::max(nearD + 0.01f, view.distance);

  std::array<Vector3, 8> corners;
  Vector3 centre;
  for (int i = 0; i < 8; ++i) {
    const float d = i < 4 ? nearD : farD;
    const float h = d * tanHalf, w = h * view.aspect;
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
    corners[static_cast<std::size_t>(i)] = view.position + forward * d + right * (w * sx) + up * (h * sy);
    centre += corners[static_cast<std::size_t>(i)];
  }
  centre = centre * (1.0f / 8.0f);
  // With the default View the far corners lie about 76.7 from the centre, so the radius becomes
  // 77; a 2048 map then has texels of 154 / 2048, about 0.075.
  float radius = 0.0f;
  for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
  radius = std::ceil(radius);  // whole metres: the same box size frame after frame

  // The light's axes (left-handed: right = up x forward).
  const Vector3 lz = lightDirection.SqrMagnitude() > 0.0f ? lightDirection.Normalized() : Vector3::Down();
  // A light within about 8 degrees of vertical is nearly parallel to Up, and their cross product
  // would be too short to give a steady axis.
  const Vector3 hint = std::abs(lz.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  const Vector3 lx = Vector3::Cross(hint, lz).Normalized();
  const Vector3 ly = Vector3::Cross(lz, lx);

  // The centre snapped to the texel grid across the light.
  const float texel = 2.0f * radius / static_cast<float>(std::max(1, mapSize));
  // With that texel, a centre at 1.00 snaps to 13 texels, about 0.978, and stays there until it
  // crosses the next texel line.
  const float cx = std::floor(Vector3::Dot(centre, lx) / texel) * texel;
  const float cy = std::floor(Vector3::Dot(centre, ly) / texel) * texel;
  const float cz = Vector3::Dot(centre, lz);

  // Casters only move the near side towards the light; the far side stays at the sphere.
  float zNear = cz - radius, zFar = cz + radius;
  if (casters) {
    for (int i = 0; i < 8; ++i) {
      const Vector3 p{(i & 1) ? casters->max.x : casters->min.x, (i & 2) ? casters->max.y : casters->min.y,
                      (i & 4) ? casters->max.z : casters->min.z};
      zNear = std::min(zNear, Vector3::Dot(p, lz));
    }
  }
  zNear -= 0.5f;  // a margin so a caster right at the edge is not clipped

  Matrix4x4 m = Matrix4x4::Identity();
  const float depth = zFar - zNear;
  m.SetRow(0, {lx.x / radius, lx.y / radius, lx.z / radius, -cx / radius});
  m.SetRow(1, {ly.x / radius, ly.y / radius, ly.z / radius, -cy / radius});
  // Maps zNear to -1 and zFar to 1, the depth range OpenGL clips to.
  m.SetRow(2, {lz.x * 2.0f / depth, lz.y * 2.0f / depth, lz.z * 2.0f / depth, -2.0f * zNear / depth - 1.0f});
  m.SetRow(3, {0.0f, 0.0f, 0.0f, 1.0f});
  return {m, texel};
}

}  // namespace redline
