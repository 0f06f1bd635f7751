#pragma once

// Conversions between our math types and Bullet's. Both use the same component formulas, so
// values cross over unchanged.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline::bullet {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Tags in btCollisionObject::getUserIndex(): what the user pointer is.
inline constexpr int kBodyTag = 1;      // a RigidBody's compound
inline constexpr int kColliderTag = 2;  // a standalone Collider

}  // namespace redline::bullet
