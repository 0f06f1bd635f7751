/*
 * Derives a capsule's world radius and segment from the object's scale, and uses the same two
 * numbers for the point test and the Bullet shape, so both agree.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "core/Transform.h"
#include "physics/BulletConvert.h"

namespace redline {
namespace {
Vector3 AxisOf(int direction) {
  return direction == 0 ? Vector3::Right() : direction == 2 ? Vector3::Forward() : Vector3::Up();
}
float Axis(const Vector3& v, int i) { return i == 0 ? v.x : i == 2 ? v.z : v.y; }
}  // namespace

void CapsuleCollider::WorldSize(float& r, float& halfSegment) const {
  const Vector3 s = GetTransform().LossyScale();
  // A direction outside 0 to 2 counts as Y, as in AxisOf and in BuildShape's default case.
  const int d = direction < 0 || direction > 2 ? 1 : direction;
  float across = 0.0f;
  for (int i = 0; i < 3; ++i)
    if (i != d) across = std::max(across, std::abs(Axis(s, i)));
  r = radius * across;
  // With radius 0.5, height 2, direction 1 and scale (1, 3, 2), r is 1 and halfSegment 3 - 1 = 2.
  // A height shorter than both caps gives 0, a sphere.
  halfSegment = std::max(0.0f, height * std::abs(Axis(s, d)) * 0.5f - r);
}

bool CapsuleCollider::ContainsPoint(const Vector3& world) const {
  float r = 0.0f, half = 0.0f;
  WorldSize(r, half);
  const Vector3 axis = ShapeRotation() * AxisOf(direction);
  const Vector3 rel = world - ShapePosition();
  // Clamping picks the segment point nearest to rel.
  const float along = std::clamp(Vector3::Dot(rel, axis), -half, half);
  return (rel - axis * along).SqrMagnitude() <= r * r;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(bool) const {
  float r = 0.0f, half = 0.0f;
  WorldSize(r, half);
  switch (direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, half * 2.0f);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, half * 2.0f);
    default: return std::make_unique<btCapsuleShape>(r, half * 2.0f);
  }
}

}  // namespace redline
