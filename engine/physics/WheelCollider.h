#pragma once

#include "physics/Collider.h"

namespace redline {

class PhysicsWorld;

// A raycast wheel of the body it is attached to. The game writes motor torque (N*m, positive
// drives towards local +Z), brake torque (N*m, opposes the spin either way, never reverses
// it) and steer angle (degrees about local up, positive turns right). The three values
// persist and are read once per physics step, so only the last write before a step counts.
//
// Each step: a ray from the hard point (object position plus center) along local down finds
// the ground (the own body, triggers and other wheels ignored); a spring-damper gives the load,
// its damper from the rate at which the suspension length changes against the ground; the spin
// integrates motor and brake with the wheel's inertia; longitudinal force from the slip ratio
// and lateral force from the slip angle, capped together by a friction circle, act at the
// contact point and react on the spin (which the brake holds against them), with the reaction
// on a dynamic ground body. Torque beyond what the tyre passes to the road is lost as slip: a
// driven tread never runs more than the peak slip ahead of the road and an undriven one never
// ahead of it, so no spin is stored to push the car later. Grip is relative to
// the ground's own motion, so moving lifts carry the car.
// For queries the wheel is a sphere of its radius at its centre, a collider of the car.
class WheelCollider : public Collider {
  REDLINE_COMPONENT(WheelCollider)
 public:
  static void Describe(TypeBuilder<WheelCollider>& t) { DescribeWheel(t); }
  template <class T>
  static void DescribeWheel(TypeBuilder<T>& t) {
    t.template Field<Vector3>("center", &T::center)
        .template Field<float>("radius", &T::radius)
        .template Field<float>("suspensionDistance", &T::suspensionDistance)
        .template Field<float>("spring", &T::spring)
        .template Field<float>("damper", &T::damper)
        .template Field<float>("targetPosition", &T::targetPosition)
        .template Field<float>("mass", &T::mass)
        .template Field<float>("forwardFriction", &T::forwardFriction)
        .template Field<float>("sidewaysFriction", &T::sidewaysFriction);
  }

  float radius = 0.5f;
  float suspensionDistance = 0.3f;  // travel from fully extended to fully compressed
  float spring = 35000.0f;          // N/m
  float damper = 4500.0f;           // N*s/m
  float targetPosition = 0.5f;      // rest point along the travel: 0 extended, 1 compressed
  float mass = 20.0f;               // kg, for the spin inertia (a disc: m r^2 / 2)
  float forwardFriction = 1.0f;     // grip coefficients times the load
  float sidewaysFriction = 1.0f;

  virtual void SetMotorTorque(float torque) { motorTorque_ = torque; }
  virtual void SetBrakeTorque(float torque) { brakeTorque_ = torque < 0.0f ? 0.0f : torque; }
  virtual void SetSteerAngle(float degrees) { steerAngle_ = degrees; }
  float MotorTorque() const { return motorTorque_; }
  float BrakeTorque() const { return brakeTorque_; }
  float SteerAngle() const { return steerAngle_; }

  // The wheel centre after suspension (fully extended while airborne), and the wheel's
  // rotation with steer and spin: object rotation x steer about Y x spin about X.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  bool IsGrounded() const { return grounded_; }
  float Rpm() const;
  // Angular speed of the spin in rad/s (positive rolls forwards).
  float SpinSpeed() const { return spinSpeed_; }
  Vector3 HardPoint() const;

  Vector3 ShapePosition() const override;
  Quaternion ShapeRotation() const override;
  bool ContainsPoint(const Vector3& world) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(bool partOfBody) const override;
  bool IsQueryProxy() const override { return true; }

 private:
  friend class PhysicsWorld;
  // One step of suspension and tyre forces, before the world steps.
  void Simulate(PhysicsWorld& world, float dt);
  // Keeps a driven tread within the peak slip of the road speed under it, an undriven one
  // from running ahead of it.
  void LimitOverspin(float roadSpeed, float r);

  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;
  float spinSpeed_ = 0.0f;   // rad/s
  float spinAngle_ = 0.0f;   // degrees, kept in [0, 360)
  float suspensionLength_ = -1.0f;  // from the hard point to the centre; < 0: not simulated yet
  bool grounded_ = false;
};

}  // namespace redline
