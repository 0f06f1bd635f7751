#include "physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "core/math/MathUtil.h"
#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace redline {

using bullet::ToBt;

namespace {
// Slip at which the tyre gives its full grip. Below it the force grows in proportion, which
// keeps a rolling or standing car from jittering.
constexpr float kPeakSlipRatio = 0.15f;
constexpr float kPeakSlipAngle = 8.0f * MathUtil::Deg2Rad;
// Slip ratio and angle are taken against at least this speed, so they stay finite at rest.
constexpr float kMinSlipSpeed = 1.0f;
}  // namespace

Vector3 WheelCollider::HardPoint() const { return GetTransform().TransformPoint(center); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = GetTransform();
  const float length = suspensionLength_ < 0.0f ? suspensionDistance : suspensionLength_;
  position = HardPoint() - t.Up() * length;
  rotation = t.Rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::Up()) *
             Quaternion::AngleAxis(spinAngle_, Vector3::Right());
}

float WheelCollider::Rpm() const { return spinSpeed_ * 60.0f / (2.0f * MathUtil::Pi); }

Vector3 WheelCollider::ShapePosition() const {
  Vector3 p;
  Quaternion q;
  GetWorldPose(p, q);
  return p;
}

Quaternion WheelCollider::ShapeRotation() const { return GetTransform().Rotation(); }

bool WheelCollider::ContainsPoint(const Vector3& world) const {
  return (world - ShapePosition()).SqrMagnitude() <= radius * radius;
}

std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(bool) const {
  return std::make_unique<btSphereShape>(radius);
}

void WheelCollider::Simulate(PhysicsWorld& world, float dt) {
  const float r = std::max(radius, 1e-3f);
  const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
  // Motor first, then the brake, which can stop the spin but never turn it round. What the
  // brake has not spent against the motor holds the wheel against the road's torque below.
  spinSpeed_ += motorTorque_ / inertia * dt;
  const float unbraked = spinSpeed_;
  spinSpeed_ = MathUtil::MoveTowards(spinSpeed_, 0.0f, brakeTorque_ / inertia * dt);
  const float brakeLeft = brakeTorque_ / inertia * dt - std::abs(unbraked - spinSpeed_);

  RigidBody* car = AttachedBody();
  const Transform& t = GetTransform();
  const Quaternion rotation = t.Rotation();  // each world read walks the hierarchy
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 hard = HardPoint();
  GroundHit ground;
  grounded_ = car && car->inWorld_ && world.CastWheelRay(hard, hard - up * (suspensionDistance + r), car, ground);
  if (!grounded_) {
    suspensionLength_ = suspensionDistance;
    // In the air the tread keeps to the car's own speed, so a landing gives no kick.
    if (car && car->inWorld_) LimitOverspin(Vector3::Dot(car->PointVelocity(hard), rotation * Vector3::Forward()), r);
  } else {
    suspensionLength_ = std::clamp(ground.distance - r, 0.0f, suspensionDistance);
  }
  if (grounded_ && !car->IsKinematic()) {
    btRigidBody& rb = *car->body_;
    const int wheels = std::max(1, car->wheelCount_);
    const float sprung = car->Mass() / static_cast<float>(wheels);
    const Vector3 p = ground.point;
    const Vector3 n = ground.normal;
    const Vector3 groundVelocity = ground.body ? ground.body->PointVelocity(p) : Vector3::Zero();
    const Vector3 vr = car->PointVelocity(p) - groundVelocity;

    // Suspension: carries the sprung mass at the target position, spring and damper around it.
    // The damper reads how fast the ray's length to the ground shrinks: the hard point's speed
    // towards the ground plane and the ray tilting, never the car's speed along the plane
    // (which a pitched body's up axis would otherwise pick up). The damper is capped where it
    // would turn the compression speed round in one step.
    const float compression = suspensionDistance - suspensionLength_;
    const float rayAcross = std::max(Vector3::Dot(up, n), 0.1f);
    const Vector3 hardVelocity = car->PointVelocity(hard) - groundVelocity;
    const float tilting = Vector3::Dot(Vector3::Cross(car->AngularVelocity(), up), n);
    const float compressionSpeed = (Vector3::Dot(hardVelocity, n) - ground.distance * tilting) / -rayAcross;
    const float damping = std::min(damper, sprung / dt);
    const float load = std::max(0.0f, sprung * -Vector3::Dot(world.Gravity(), up) +
                                          spring * (compression - targetPosition * suspensionDistance) +
                                          damping * compressionSpeed);

    // Tyre frame on the ground plane.
    const Vector3 heading = rotation * (Quaternion::AngleAxis(steerAngle_, Vector3::Up()) * Vector3::Forward());
    const Vector3 forward = (heading - n * Vector3::Dot(heading, n)).Normalized();
    float longForce = 0.0f;
    float latForce = 0.0f;
    Vector3 side;
    if (forward != Vector3::Zero() && load > 0.0f) {
      side = Vector3::Cross(n, forward);
      const float vLong = Vector3::Dot(vr, forward);
      const float vLat = Vector3::Dot(vr, side);
      // Response of the car at the patch, shared by its wheels that push at the same time.
      const float kLong = rb.computeImpulseDenominator(ToBt(p), ToBt(forward)) * wheels;
      const float kLat = rb.computeImpulseDenominator(ToBt(p), ToBt(side)) * wheels;

      // Longitudinal: from the slip between the tread and the ground, never more than what
      // brings the slip to zero within the step (wheel and car together).
      if (motorTorque_ == 0.0f) LimitOverspin(vLong, r);
      const float slip = spinSpeed_ * r - vLong;
      const float ratio = std::abs(slip) / std::max(std::abs(vLong), kMinSlipSpeed);
      const float longCap = forwardFriction * load * std::min(1.0f, ratio / kPeakSlipRatio);
      const float longNeeded = std::abs(slip) / (dt * (kLong + r * r / inertia));
      longForce = MathUtil::Sign(slip) * std::min(longNeeded, longCap);

      // Lateral: from the slip angle, never more than what stops the sideways slide.
      const float angle = std::atan2(std::abs(vLat), std::max(std::abs(vLong), kMinSlipSpeed));
      const float latCap = sidewaysFriction * load * std::min(1.0f, angle / kPeakSlipAngle);
      const float latNeeded = std::abs(vLat) / (dt * kLat);
      latForce = -MathUtil::Sign(vLat) * std::min(latNeeded, latCap);

      // Friction circle: together they never exceed the grip.
      const float longMax = forwardFriction * load;
      const float latMax = sidewaysFriction * load;
      if (longMax > 0.0f && latMax > 0.0f) {
        const float u = (longForce / longMax) * (longForce / longMax) + (latForce / latMax) * (latForce / latMax);
        if (u > 1.0f) {
          const float s = 1.0f / std::sqrt(u);
          longForce *= s;
          latForce *= s;
        }
      }
      spinSpeed_ -= longForce * r / inertia * dt;
      spinSpeed_ = MathUtil::MoveTowards(spinSpeed_, 0.0f, brakeLeft);
      if (motorTorque_ != 0.0f) LimitOverspin(vLong, r);
    }
    const Vector3 force = up * load + forward * longForce + side * latForce;
    rb.applyForce(ToBt(force), ToBt(p) - rb.getCenterOfMassPosition());
    if (ground.body && !ground.body->IsKinematic() && ground.body->inWorld_) {
      btRigidBody& gb = *ground.body->body_;
      gb.applyForce(ToBt(-force), ToBt(p) - gb.getCenterOfMassPosition());
    }
  }
  spinAngle_ = MathUtil::Repeat(spinAngle_ + spinSpeed_ * dt * MathUtil::Rad2Deg, 360.0f);
}

void WheelCollider::LimitOverspin(float roadSpeed, float r) {
  // The tyre gives its full grip from the peak slip on, so a motor pushing the tread further
  // only heats the tyre: what it would add to the spin is lost, not stored for later. An
  // undriven tread never runs ahead of the road at all, so letting go of the throttle never
  // speeds the car up.
  const bool driven = motorTorque_ != 0.0f;
  const float direction = MathUtil::Sign(driven ? motorTorque_ : roadSpeed);
  const float limit = driven ? kPeakSlipRatio * std::max(std::abs(roadSpeed), kMinSlipSpeed) : 0.0f;
  if ((spinSpeed_ * r - roadSpeed) * direction > limit) spinSpeed_ = (roadSpeed + direction * limit) / r;
}

}  // namespace redline
