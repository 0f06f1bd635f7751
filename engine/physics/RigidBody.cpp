/*
 * Wraps one Bullet body so that game code can push it, move it and read its motion between physics
 * steps. Pushes add up in pending sums and kinematic moves wait in a pending pose, while
 * velocities go straight to Bullet. Mass and gravity changes also reach the Bullet body at once,
 * but a new centre of mass or kinematic state only marks the body and its world dirty. Disabling
 * or destroying the body takes it out of its world first.
 */
#include "physics/RigidBody.h"

#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"

namespace redline {

using bullet::FromBt;
using bullet::ToBt;

RigidBody::RigidBody() : compound_(std::make_unique<btCompoundShape>()) {
  // Bullet holds only a raw pointer to the compound; compound_ is declared before body_, so it is
  // destroyed after the body that uses it.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(bullet::kBodyTag);
  body_->setActivationState(DISABLE_DEACTIVATION);
  body_->setDamping(0, 0);
}

RigidBody::~RigidBody() {
  if (world_) world_->Remove(*this);
}

void RigidBody::OnEnabled() { PhysicsWorld::Of(GetDevice()).Add(*this); }

void RigidBody::OnDisabled() {
  if (world_) world_->Remove(*this);
}

void RigidBody::SetMass(float mass) {
  // Bullet treats mass 0 as immovable, so zero or negative input becomes a tiny mass and a
  // non-kinematic body stays dynamic.
  mass_ = mass > 0.0f ? mass : 1e-7f;
  UpdateMassProperties();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Bullet keeps kinematic bodies in other lists: the body goes out and back in.
  partsDirty_ = true;
  if (world_) world_->MarkDirty();
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  ApplyFlags();
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
  centerOfMass_ = local;
  partsDirty_ = true;
  if (world_) world_->MarkDirty();
}

Vector3 RigidBody::WorldCenterOfMass() const {
  if (inWorld_) return FromBt(body_->getCenterOfMassPosition());
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * centerOfMass_;
}

Vector3 RigidBody::Velocity() const { return FromBt(body_->getLinearVelocity()); }
void RigidBody::SetVelocity(const Vector3& v) { body_->setLinearVelocity(ToBt(v)); }
Vector3 RigidBody::AngularVelocity() const { return FromBt(body_->getAngularVelocity()); }
void RigidBody::SetAngularVelocity(const Vector3& w) { body_->setAngularVelocity(ToBt(w)); }

Vector3 RigidBody::PointVelocity(const Vector3& world) const {
  // Despite the call's name, the offset it takes is from the centre of mass along world axes.
  return FromBt(body_->getVelocityInLocalPoint(ToBt(world) - body_->getCenterOfMassPosition()));
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (world_) world_->Log({Self<RigidBody>(), force, mode, false});
  if (kinematic_) return;
  // Modes that ignore mass are scaled by the mass at call time: with mass 2, a velocity change of
  // 3 queues an impulse of 6.
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingImpulse_ += force * mass_; break;
  }
}

void RigidBody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vector3 com = WorldCenterOfMass();
  const float d = Vector3::Distance(centre, com);
  if (radius > 0.0f && d > radius) return;
  // With force 100, radius 10 and d 4 the factor is 0.6 and the push 60; upwardsModifier tilts the
  // direction but leaves d alone.
  const float factor = radius > 0.0f ? 1.0f - d / radius : 1.0f;
  Vector3 direction = (com - (centre - Vector3::Up() * upwardsModifier)).Normalized();
  if (direction == Vector3::Zero()) direction = Vector3::Up();
  const Vector3 push = direction * (force * factor);
  if (world_) world_->Log({Self<RigidBody>(), push, mode, true});
  if (kinematic_) return;
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    pendingImpulse_ += mode == ForceMode::Impulse ? push : push * mass_;
  } else {
    pendingForce_ += mode == ForceMode::Force ? push : push * mass_;
  }
}

void RigidBody::MovePosition(const Vector3& position) {
  hasMovePosition_ = true;
  movePosition_ = position;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = rotation.Normalized();
}

void RigidBody::UpdateMassProperties() {
  if (kinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0) {
      compound_->calculateLocalInertia(mass_, inertia);
    } else {
      // No shape yet: a solid ball of radius 1.
      inertia.setValue(0.4f * mass_, 0.4f * mass_, 0.4f * mass_);
    }
    body_->setMassProps(mass_, inertia);
  }
  // Bullet caches the inverse inertia in world space, and the cache would keep the old values
  // until refreshed.
  body_->updateInertiaTensor();
}

void RigidBody::ApplyFlags() {
  int flags = body_->getCollisionFlags();
  flags = kinematic_ ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  body_->setCollisionFlags(flags);
  const bool gravity = useGravity_ && !kinematic_;
  int bodyFlags = body_->getFlags();
  // Without this flag Bullet would put the world's gravity back on the body when it is added or
  // the world's gravity changes.
  body_->setFlags(gravity ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
  body_->setGravity(gravity && world_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
}

}  // namespace redline
