#pragma once

#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "physics/ForceMode.h"

class btCompoundShape;
class btRigidBody;

namespace redline {

class Collider;
class PhysicsWorld;

// A body the physics world moves. Its solid colliders (on its object and on descendants
// without a nearer body) form one compound shape. The Bullet body frame is the centre of
// mass; the object's frame follows it (object = body x com^-1). Writing the object's
// transform from code moves the body and keeps its velocities. Bodies never sleep.
// Scale does not apply to the centre of mass.
class RigidBody : public Component {
  REDLINE_COMPONENT(RigidBody)
 public:
  static void Describe(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass_)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("isKinematic", &RigidBody::kinematic_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("centerOfMass", &RigidBody::centerOfMass_);
  }

  RigidBody();
  ~RigidBody() override;

  // Velocity damping per second: v *= 1 / (1 + drag * dt) each step.
  float drag = 0.0f;
  float angularDrag = 0.05f;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // In the object's local space (rotation applies, scale does not).
  Vector3 CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vector3& local);
  Vector3 WorldCenterOfMass() const;

  // World velocity of the centre of mass, and angular velocity in rad/s.
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Velocity of the body at a world point (linear plus the turn).
  Vector3 PointVelocity(const Vector3& world) const;

  // At the centre of mass, no torque. Force and Acceleration act over the next step;
  // impulses are queued and change the velocity at the start of the next step, so a
  // velocity read before then still sees the old value.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // A push away from a point: direction from (centre lowered by upwardsModifier) to the
  // centre of mass, strength force * (1 - d / radius) where d is the distance from centre to
  // the centre of mass; nothing past the radius. A radius of 0 or less means no falloff.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Kinematic moves, applied at the next step with the velocity that gets there in one
  // step, so they push and carry what they meet. On a dynamic body they set the pose.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;

  void UpdateMassProperties();
  void ApplyFlags();

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  Vector3 centerOfMass_;

  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> parts_;  // by child index of the compound
  int wheelCount_ = 0;
  bool partsDirty_ = true;
  bool inWorld_ = false;

  Vector3 pendingForce_;
  Vector3 pendingImpulse_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;

  // Object pose last written by the world, to tell code moves apart.
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  Vector3 velocityBeforeStep_;
};

}  // namespace redline
