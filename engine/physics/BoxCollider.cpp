/*
 * Tests points against a box in object space, and builds the matching Bullet box in world scale.
 */
#include "physics/BoxCollider.h"

#include <cmath>

#include "core/Transform.h"
#include "physics/BulletConvert.h"

namespace redline {

bool BoxCollider::ContainsPoint(const Vector3& world) const {
  const Vector3 p = ToShapeLocal(world);
  return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f && std::abs(p.z) <= size.z * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(bool) const {
  const Vector3 s = Vector3::Scale(size, GetTransform().LossyScale());
  // Bullet takes half extents; abs keeps them positive under mirroring: size 2 at scale -3 gives
  // 3.
  return std::make_unique<btBoxShape>(btVector3(std::abs(s.x), std::abs(s.y), std::abs(s.z)) * 0.5f);
}

}  // namespace redline
