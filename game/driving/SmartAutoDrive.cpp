/*
 * Turns the current waypoint, three forward rays and a stuck timer into one steer and one motor
 * value per physics step, both within -1 to 1, then applies them to the wheels and moves the
 * meshes along. The reversing flag is updated after these values are computed, so a change acts on
 * them from the next step on.
 */
#include "driving/SmartAutoDrive.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "physics/Physics.h"

namespace redline {

void SmartAutoDrive::OnFirstFrame() {
  rb_ = GetComponent<RigidBody>();
  // Low, so the car does not roll over in turns.
  if (rb_) rb_->SetCenterOfMass({0.0f, -0.5f, 0.0f});
}

void SmartAutoDrive::OnPhysicsStep() {
  if (waypoints.empty()) return;
  SceneObject* waypoint = waypoints[static_cast<std::size_t>(currentWaypointIndex_)].Get();
  if (!waypoint) return;

  const float dt = Time::FrameTime();
  const Transform& t = GetTransform();
  const Vector3 target = waypoint->GetTransform().Position();
  const Vector3 local = t.InverseTransformPoint(target);

  const Vector3 forward = t.Forward();
  const Vector3 centreOrigin = t.Position() + Vector3::Up() * 0.5f;
  const Vector3 right = t.Right();
  const bool centreHit = Physics::Raycast(centreOrigin, forward, obstacleCheckDistance, obstacleLayers);
  const bool leftHit = Physics::Raycast(centreOrigin - right, forward, obstacleCheckDistance, obstacleLayers);
  const bool rightHit = Physics::Raycast(centreOrigin + right, forward, obstacleCheckDistance, obstacleLayers);

  // A target exactly at the car's origin gives no direction: neither steer nor drive.
  const float d = local.Magnitude();
  float steer = 0.0f;
  float motor = 0.0f;
  if (d > 0.0f) {
    // Dividing by the length leaves only the direction: a target at local (3, 0, 4) has d = 5, so
    // steer is 0.6 and motor 0.8.
    steer = MathUtil::Clamp(local.x / d, -1.0f, 1.0f) * (reversing_ ? -1.0f : 1.0f);
    // A target behind the car has a negative z, which the clamp turns into no drive; backward
    // drive comes from reversing_ alone.
    motor = reversing_ ? -1.0f : MathUtil::Clamp(local.z / d, 0.0f, 1.0f);
  } else if (reversing_) {
    motor = -1.0f;
  }

  const float avoidance = centreHit ? 0.0f : leftHit ? 1.0f : rightHit ? -1.0f : 0.0f;
  // The strength is in degrees, so it is divided by maxSteerAngle to match steer: 20 / 30 adds
  // about 0.67, to the right when the left ray hits.
  steer = MathUtil::Clamp(steer + avoidance * avoidanceSteerStrength / maxSteerAngle, -1.0f, 1.0f);

  const float speed = rb_ ? rb_->Velocity().Magnitude() : 0.0f;
  // Only an unbroken slow spell counts, as one step at speedThreshold or faster clears the timer.
  if (speed < speedThreshold) {
    stuckTimer_ += dt;
    if (stuckTimer_ > stuckCheckTime) {
      reversing_ = true;
      reverseTimer_ = reverseTime_;
      stuckTimer_ = 0.0f;
    }
  } else {
    stuckTimer_ = 0.0f;
  }
  if (reversing_) {
    reverseTimer_ -= dt;
    if (reverseTimer_ <= 0.0f) reversing_ = false;
  }

  ApplyDrive(steer, motor);
  UpdateWheels();

  // After the last waypoint the index wraps to 0. While reversing it stays put, even within
  // reachDistance.
  if (Vector3::Distance(t.Position(), target) < reachDistance && !reversing_)
    currentWaypointIndex_ = (currentWaypointIndex_ + 1) % static_cast<int>(waypoints.size());
}

void SmartAutoDrive::ApplyDrive(float steer, float motor) {
  frontLeft->SetSteerAngle(maxSteerAngle * steer);
  frontRight->SetSteerAngle(maxSteerAngle * steer);
  for (const Ref<WheelCollider>* w : {&frontLeft, &frontRight, &rearLeft, &rearRight}) {
    (*w)->SetBrakeTorque(0.0f);
    (*w)->SetMotorTorque(maxMotorTorque * motor);
  }
}

void SmartAutoDrive::ApplyBrake() {
  for (const Ref<WheelCollider>* w : {&frontLeft, &frontRight, &rearLeft, &rearRight}) {
    (*w)->SetBrakeTorque(brakeForce);
    (*w)->SetMotorTorque(0.0f);
  }
}

void SmartAutoDrive::UpdateWheels() {
  UpdateWheelPose(*frontLeft, *frontLeftMesh);
  UpdateWheelPose(*frontRight, *frontRightMesh);
  UpdateWheelPose(*rearLeft, *rearLeftMesh);
  UpdateWheelPose(*rearRight, *rearRightMesh);
}

void SmartAutoDrive::UpdateWheelPose(WheelCollider& wheel, SceneObject& mesh) {
  Vector3 position;
  Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  mesh.GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace redline
