#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkStream.h"
#include "net/views/RemoteCalls.h"
#include "net/views/StreamObserver.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {

class Collider;
class NetworkView;

// Drives one networked car of the police chase on four wheel colliders and holds its role.
// The owner's device reads input (five hold buttons and two click buttons, or the keyboard),
// steers and drives the front wheels at once, with no smoothing, and holds all four brakes
// whenever the throttle is within +-0.1. It also sets the engine pitch from the speed
// (1 at rest, 3 from 50 up) and streams the car's pose; copies glide towards the streamed
// pose. Wheel meshes follow their colliders on every device.
//
// Nitro: a forward impulse and double motor torque for nitroDuration. Push: an explosion
// force (radius 10, force 1000, continuous) on every other body around the car, then
// abilityCooldown before the next. Both act on this device's simulation only.
//
// A racer that gets winDistance from where it started, or touches a trigger tagged
// "Police", is announced by "DeclareWinner" ("Racer" once; "Police" on every such touch),
// which every device logs as winner + " wins!" and shows on winnerText (optional, on a canvas
// of the car that every device draws; its object is shown with the first result). The call is taken only from the car's owner:
// anyone could otherwise announce a result through someone else's car.
class MultiplayerCarController_GameMode : public NetworkedComponent,
                                          public RemoteCalls<MultiplayerCarController_GameMode>,
                                          public StreamObserver {
  REDLINE_COMPONENT(MultiplayerCarController_GameMode)
 public:
  enum class CarRole { Racer = 0, Police = 1 };

  static void Describe(TypeBuilder<MultiplayerCarController_GameMode>& t);
  static void DescribeRemoteCalls(RemoteMethodBuilder<MultiplayerCarController_GameMode>& t);

  static constexpr float kPushRadius = 10.0f;
  static constexpr float kPushForce = 1000.0f;
  static constexpr float kBrakeSoundSpeed = 1.0f;  // m/s

  CarRole role = CarRole::Racer;
  bool useMobileControls = false;

  // All eight must be set.
  Ref<WheelCollider> frontLeftCollider, frontRightCollider, rearLeftCollider, rearRightCollider;
  Ref<SceneObject> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;

  float motorTorque = 1500.0f;   // each front wheel, at full input
  float maxSteerAngle = 30.0f;   // degrees
  float brakeForce = 3000.0f;    // each wheel, while there is no throttle
  float winDistance = 5000.0f;   // straight line from the start
  Ref<Label> winnerText;

  std::shared_ptr<AudioClip> engineStartClip;    // once, on the first frame
  std::shared_ptr<AudioClip> engineIdleClip;     // the looping engine
  std::shared_ptr<AudioClip> engineRunningClip;  // kept for the designers; nothing plays it
  std::shared_ptr<AudioClip> brakeClip;          // once each time the brakes go on while moving

  Ref<Button> accelerateButton, brakeButton, reverseButton, leftButton, rightButton;
  Ref<Button> nitroButton, abilityButton;

  float nitroForce = 5000.0f;
  float nitroDuration = 3.0f;
  float abilityCooldown = 8.0f;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;

  // Loops the idle clip; silent without one.
  void PlayIdleSound();
  // Starts the nitro unless one is running.
  void OnNitroBoost();
  // The push, if the ability is ready.
  void UseAbility();

  void OnAccelerateDown() { accelPressed_ = true; }
  void OnAccelerateUp() { accelPressed_ = false; }
  void OnBrakeDown() { brakePressed_ = true; }
  void OnBrakeUp() { brakePressed_ = false; }
  void OnReverseDown() { reversePressed_ = true; }
  void OnReverseUp() { reversePressed_ = false; }
  void OnSteerLeftDown() { steerLeftPressed_ = true; }
  void OnSteerLeftUp() { steerLeftPressed_ = false; }
  void OnSteerRightDown() { steerRightPressed_ = true; }
  void OnSteerRightUp() { steerRightPressed_ = false; }

  float MoveInput() const { return moveInput_; }
  float SteerInput() const { return steerInput_; }
  float EnginePitch() const { return enginePitch_; }
  bool IsNitroActive() const { return isNitroActive_; }
  bool AbilityReady() const { return abilityReady_; }
  bool HasWon() const { return hasWon_; }
  float DistanceTraveled() const { return distanceTraveled_; }
  Vector3 StartPosition() const { return startPosition_; }

 private:
  bool IsOwnedHere() const;
  void SetupMobileButtons();
  void AddHoldEvents(Button& btn, std::function<void()> down, std::function<void()> up);
  void HandleInput();
  void UpdateEngineSound();
  void FollowStream();
  void Drive();
  void ApplyBrake(float brake);
  void UpdateWheelVisuals();
  static void UpdateWheel(const Ref<WheelCollider>& col, const Ref<SceneObject>& mesh);
  void SendWinner(const std::string& winner);
  void DeclareWinner(const std::string& winner, const NetworkMessageInfo& info);
  Routine NitroRoutine();
  Routine AbilityCooldownRoutine();

  Ref<AudioSource> audioSource_;
  float enginePitch_ = 1.0f;
  float moveInput_ = 0.0f;
  float steerInput_ = 0.0f;
  bool accelPressed_ = false, brakePressed_ = false, reversePressed_ = false;
  bool steerLeftPressed_ = false, steerRightPressed_ = false;
  Vector3 startPosition_;
  float distanceTraveled_ = 0.0f;
  bool hasWon_ = false;
  // A copy holds its own pose until the first streamed one arrives.
  bool hasNetworkPose_ = false;
  Vector3 networkPosition_;
  Quaternion networkRotation_{0.0f, 0.0f, 0.0f, 0.0f};
  float lerpSpeed_ = 10.0f;
  Ref<RigidBody> rb_;
  bool isNitroActive_ = false;
  bool abilityReady_ = true;
  bool braking_ = false;  // brakes on at the last physics step, for the brake sound
};

}  // namespace redline
