#pragma once

#include <functional>

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"
#include "physics/LayerMask.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "ui/Button.h"

namespace redline {

// Drives one networked car on four wheel colliders. Only the owner's device reads input
// (hold buttons, or the keyboard when useMobileControls is off) and drives; the others see
// the car through the template's pose sync. Each physics step: smoothing, front motor and
// all-wheel brakes, front steering, sideways damping, wheel mesh poses, downforce.
//
// UsePower draws one of two powers at random: a forward boost that only the owner applies,
// or a blast announced to every device by "RPC_DoBlast" (sender included, at once), where
// each device pushes the bodies it simulates itself.
//
// "RPC_DoBlast" is applied only when it comes from the car's owner with a finite origin:
// another player must not set off blasts through someone else's car.
class MultiplayerCarControllerWithPowers : public NetworkedComponent,
                                           public RemoteCalls<MultiplayerCarControllerWithPowers> {
  REDLINE_COMPONENT(MultiplayerCarControllerWithPowers)
 public:
  // Declared with the controller; the draw picks a power without it.
  enum class PowerType { Boost = 0, Blast = 1 };

  static void Describe(TypeBuilder<MultiplayerCarControllerWithPowers>& t);
  static void DescribeRemoteCalls(RemoteMethodBuilder<MultiplayerCarControllerWithPowers>& t);

  Ref<WheelCollider> frontLeftCollider, frontRightCollider, rearLeftCollider, rearRightCollider;
  Ref<SceneObject> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;

  float motorForce = 1500.0f;
  float brakeForce = 3000.0f;
  float maxSteerAngle = 30.0f;  // degrees
  float downforce = 100.0f;     // per unit of speed
  float steeringSmoothness = 5.0f;
  float accelerationSmoothness = 6.0f;
  float tractionControl = 1.5f;  // divides the sideways velocity every physics step

  float boostImpulse = 6000.0f;
  float boostCooldown = 3.0f;
  float blastRadius = 12.0f;
  float blastForce = 1200.0f;
  float blastUpwards = 2.0f;
  float blastCooldown = 5.0f;
  bool blastAffectsSelf = false;
  LayerMask blastLayers = LayerMask::All();
  float powerGlobalCooldown = 1.2f;

  bool useMobileControls = true;
  Ref<Button> raceButton, reverseButton, leftButton, rightButton, brakeButton;
  Ref<Button> powerButton;
  Ref<SceneObject> playerCanvas;  // shown on the owner's device only

  void OnCreated() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  // Fires a power if the cooldowns allow (the power button, the E key, or a binding).
  void UsePower();

  float ThrottleInput() const { return throttleInput_; }
  float SteerInput() const { return steerInput_; }
  bool BrakeInput() const { return brakeInput_; }
  float SmoothThrottle() const { return smoothThrottle_; }
  float SmoothSteer() const { return smoothSteer_; }
  float LastPowerTime() const { return lastPowerTime_; }
  float LastBoostTime() const { return lastBoostTime_; }
  float LastBlastTime() const { return lastBlastTime_; }

 private:
  bool IsOwnedHere() const;
  void AddPressEvents(Button& btn, std::function<void()> onDown, std::function<void()> onUp);
  void DoBoost();
  void RPC_DoBlast(Vector3 origin, const NetworkMessageInfo& info);
  void HandleMotor();
  void ApplyBraking();
  void HandleSteering();
  void ApplyTraction();
  void UpdateWheels();
  static void UpdateWheelPose(const Ref<WheelCollider>& col, const Ref<SceneObject>& mesh);

  float throttleInput_ = 0.0f;
  float steerInput_ = 0.0f;
  bool brakeInput_ = false;
  Ref<RigidBody> rb_;
  Ref<NetworkView> pv_;
  float currentBrakeForce_ = 0.0f;
  float lastPowerTime_ = -999.0f;
  float lastBoostTime_ = -999.0f;
  float lastBlastTime_ = -999.0f;
  float smoothThrottle_ = 0.0f;
  float smoothSteer_ = 0.0f;
};

}  // namespace redline
