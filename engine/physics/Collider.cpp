/*
 * Ties a collider to its physics world: enabling adds it, and disabling or destroying removes it
 * if a world still holds it.
 */
#include "physics/Collider.h"

#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"

namespace redline {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

Vector3 Collider::ShapePosition() const { return GetTransform().TransformPoint(center); }

Quaternion Collider::ShapeRotation() const { return GetTransform().Rotation(); }

// center is in unscaled object space, so it is subtracted only after the inverse transform has
// removed the scale.
Vector3 Collider::ToShapeLocal(const Vector3& world) const { return GetTransform().InverseTransformPoint(world) - center; }

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->MarkDirty();
}

void Collider::OnEnabled() { PhysicsWorld::Of(GetDevice()).Add(*this); }

void Collider::OnDisabled() {
  if (world_) world_->Remove(*this);
}

}  // namespace redline
