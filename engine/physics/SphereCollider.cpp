/*
 * Derives one world radius from the object's scale and uses it for both the Bullet shape and the
 * containment test.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "core/Transform.h"
#include "physics/BulletConvert.h"

namespace redline {

float SphereCollider::WorldRadius() const {
  const Vector3 s = GetTransform().LossyScale();
  // Radius 0.5 under scale (1, -3, 2) gives 1.5; the absolute values keep mirrored axes from
  // shrinking it.
  return radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

bool SphereCollider::ContainsPoint(const Vector3& world) const {
  const float r = WorldRadius();
  return (world - ShapePosition()).SqrMagnitude() <= r * r;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(bool) const {
  return std::make_unique<btSphereShape>(WorldRadius());
}

}  // namespace redline
