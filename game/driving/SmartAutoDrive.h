#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/LayerMask.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"

namespace redline {

// Drives a four-wheeled car without a player: each physics step it steers the front wheels
// towards the current waypoint of a looped route, steers away from obstacles that two side
// rays find, and, after standing nearly still for more than stuckCheckTime, reverses for
// reverseTime. Every device simulates its own copy.
//
// Two choices where the design leaves the behaviour open:
// - While reversing the steering is inverted (backing up, the nose turns the other way), and
//   only then; the sign does not stay flipped once the car drives forwards again.
// - An obstacle straight ahead only cancels the side avoidance; it does not brake. The drive
//   written later in the same step would overwrite the brake anyway, and a car stopped by the
//   obstacle backs out through the stuck timer.
class SmartAutoDrive : public Component {
  REDLINE_COMPONENT(SmartAutoDrive)
 public:
  static void Describe(TypeBuilder<SmartAutoDrive>& t) {
    t.Field("frontLeft", &SmartAutoDrive::frontLeft)
        .Field("frontRight", &SmartAutoDrive::frontRight)
        .Field("rearLeft", &SmartAutoDrive::rearLeft)
        .Field("rearRight", &SmartAutoDrive::rearRight)
        .Field("frontLeftMesh", &SmartAutoDrive::frontLeftMesh)
        .Field("frontRightMesh", &SmartAutoDrive::frontRightMesh)
        .Field("rearLeftMesh", &SmartAutoDrive::rearLeftMesh)
        .Field("rearRightMesh", &SmartAutoDrive::rearRightMesh)
        .Field("maxMotorTorque", &SmartAutoDrive::maxMotorTorque)
        .Field("maxSteerAngle", &SmartAutoDrive::maxSteerAngle)
        .Field("brakeForce", &SmartAutoDrive::brakeForce)
        .Field("reachDistance", &SmartAutoDrive::reachDistance)
        .Field("stuckCheckTime", &SmartAutoDrive::stuckCheckTime)
        .Field("speedThreshold", &SmartAutoDrive::speedThreshold)
        .Field("obstacleCheckDistance", &SmartAutoDrive::obstacleCheckDistance)
        .Field("avoidanceSteerStrength", &SmartAutoDrive::avoidanceSteerStrength)
        .Field("obstacleLayers", &SmartAutoDrive::obstacleLayers)
        .Field("waypoints", &SmartAutoDrive::waypoints);
  }

  Ref<WheelCollider> frontLeft, frontRight, rearLeft, rearRight;
  Ref<SceneObject> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;
  float maxMotorTorque = 150.0f;
  float maxSteerAngle = 30.0f;
  float brakeForce = 300.0f;
  float reachDistance = 3.0f;
  float stuckCheckTime = 5.0f;
  float speedThreshold = 0.5f;
  float obstacleCheckDistance = 5.0f;
  float avoidanceSteerStrength = 20.0f;  // degrees
  LayerMask obstacleLayers;              // none: the rays hit nothing
  std::vector<Ref<SceneObject>> waypoints;

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  // Front steer maxSteerAngle * steer; brakes off and motor maxMotorTorque * motor on all four.
  void ApplyDrive(float steer, float motor);
  // Brake torque brakeForce and no motor on all four wheels.
  void ApplyBrake();
  // Each mesh takes its wheel's world pose.
  void UpdateWheels();

  int CurrentWaypointIndex() const { return currentWaypointIndex_; }
  bool IsReversing() const { return reversing_; }
  float StuckTimer() const { return stuckTimer_; }

 private:
  static void UpdateWheelPose(WheelCollider& wheel, SceneObject& mesh);

  float stuckTimer_ = 0.0f;
  bool reversing_ = false;
  float reverseTime_ = 2.0f;
  float reverseTimer_ = 0.0f;
  int currentWaypointIndex_ = 0;
  RigidBody* rb_ = nullptr;
};

}  // namespace redline
