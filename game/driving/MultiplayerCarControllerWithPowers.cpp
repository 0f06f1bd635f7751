/*
 * Turns button or keyboard input into wheel forces, and power presses into a boost or a blast.
 * OnCreated caches the body and the network view and hooks the buttons. After that the button
 * callbacks or OnFrame store raw input, which OnPhysicsStep eases before it reaches the wheels.
 * UsePower checks three time stamps, one shared and one for each power, before it fires. A blast
 * leaves through the view and does its work in RPC_DoBlast, while a boost acts directly on the
 * cached body.
 */
#include "driving/MultiplayerCarControllerWithPowers.h"

#include <cmath>
#include <utility>

#include "core/Random.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "driving/CarWheelFields.h"
#include "driving/ControlMode.h"
#include "driving/PressEvents.h"
#include "driving/WheelMeshPose.h"
#include "input/Input.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "ui/EventTrigger.h"

namespace redline {

void MultiplayerCarControllerWithPowers::Describe(TypeBuilder<MultiplayerCarControllerWithPowers>& t) {
  using C = MultiplayerCarControllerWithPowers;
  DescribeCarWheels(t);
  t.Field("motorForce", &C::motorForce)
      .Field("brakeForce", &C::brakeForce)
      .Field("maxSteerAngle", &C::maxSteerAngle)
      .Field("downforce", &C::downforce)
      .Field("steeringSmoothness", &C::steeringSmoothness)
      .Field("accelerationSmoothness", &C::accelerationSmoothness)
      .Field("tractionControl", &C::tractionControl)
      .Field("boostImpulse", &C::boostImpulse)
      .Field("boostCooldown", &C::boostCooldown)
      .Field("blastRadius", &C::blastRadius)
      .Field("blastForce", &C::blastForce)
      .Field("blastUpwards", &C::blastUpwards)
      .Field("blastCooldown", &C::blastCooldown)
      .Field("blastAffectsSelf", &C::blastAffectsSelf)
      .Field("blastLayers", &C::blastLayers)
      .Field("powerGlobalCooldown", &C::powerGlobalCooldown)
      .Field("useMobileControls", &C::useMobileControls)
      .Field("raceButton", &C::raceButton)
      .Field("reverseButton", &C::reverseButton)
      .Field("leftButton", &C::leftButton)
      .Field("rightButton", &C::rightButton)
      .Field("brakeButton", &C::brakeButton)
      .Field("powerButton", &C::powerButton)
      .Field("playerCanvas", &C::playerCanvas)
      .Method("UsePower", &C::UsePower)
      .Requires<RigidBody>()
      .Requires<NetworkView>();
}

void MultiplayerCarControllerWithPowers::DescribeRemoteCalls(
    RemoteMethodBuilder<MultiplayerCarControllerWithPowers>& t) {
  // UsePower sends by this same string, so the two must change together.
  t.Add("RPC_DoBlast", &MultiplayerCarControllerWithPowers::RPC_DoBlast);
}

// A car without a view counts as not owned, so it reads no input and is not driven. The same holds
// until OnCreated has filled pv_.
bool MultiplayerCarControllerWithPowers::IsOwnedHere() const {
  const NetworkView* view = pv_.Get();
  return view && view->IsMine();
}

void MultiplayerCarControllerWithPowers::OnCreated() {
  // Network-created copies know their owner before this runs, so the test below holds.
  rb_ = Ref<RigidBody>::FromRaw(GetComponent<RigidBody>());
  // Must come before the IsOwnedHere call below: with pv_ still empty the owner would get neither
  // canvas nor buttons.
  pv_ = Ref<NetworkView>::FromRaw(GetComponent<NetworkView>());
  if (RigidBody* rb = rb_.Get()) rb->SetCenterOfMass({0.0f, -0.6f, 0.0f});

  // The device decides the controls; the field then says which ones this copy uses.
  useMobileControls = ControlMode::UsesOnScreenButtons(useMobileControls);
  const bool mine = IsOwnedHere();
  // The canvas holds only the on-screen controls: a keyboard player has no use for it.
  if (SceneObject* canvas = playerCanvas.Get()) canvas->SetActive(mine && useMobileControls);
  // Ownership is tested once for the button hooks, whereas OnFrame and OnPhysicsStep ask again on
  // each call.
  if (!mine || !useMobileControls) return;

  // Hold buttons overwrite the input; they do not count presses.
  if (Button* b = raceButton.Get())
    AddPressEvents(*b, [this] { throttleInput_ = 1.0f; }, [this] { throttleInput_ = 0.0f; });
  // Race and reverse write the same value, so the last event wins: with race held, pressing and
  // releasing reverse leaves 0 until race is pressed again.
  if (Button* b = reverseButton.Get())
    AddPressEvents(*b, [this] { throttleInput_ = -1.0f; }, [this] { throttleInput_ = 0.0f; });
  if (Button* b = leftButton.Get())
    AddPressEvents(*b, [this] { steerInput_ = -1.0f; }, [this] { steerInput_ = 0.0f; });
  if (Button* b = rightButton.Get())
    AddPressEvents(*b, [this] { steerInput_ = 1.0f; }, [this] { steerInput_ = 0.0f; });
  if (Button* b = brakeButton.Get())
    AddPressEvents(*b, [this] { brakeInput_ = true; }, [this] { brakeInput_ = false; });
  if (Button* b = powerButton.Get()) b->onClick.AddListener(*this, [this] { UsePower(); });
}

void MultiplayerCarControllerWithPowers::AddPressEvents(Button& btn, std::function<void()> onDown,
                                                        std::function<void()> onUp) {
  SceneObject& element = btn.Object();
  EventTrigger* trigger = element.GetComponent<EventTrigger>();
  // A trigger already on the button is reused, so its other entries stay and the new pair joins
  // them.
  if (!trigger) trigger = &element.AddComponent<EventTrigger>();
  AddPressEntries(*trigger, *this, std::move(onDown), std::move(onUp));
}

void MultiplayerCarControllerWithPowers::OnFrame() {
  // With on-screen controls the axes must not be read, or they would overwrite what the button
  // callbacks stored.
  if (useMobileControls || !IsOwnedHere()) return;
  throttleInput_ = Input::GetAxis("Vertical");
  steerInput_ = Input::GetAxis("Horizontal");
  brakeInput_ = Input::GetKey(KeyCode::Space);
  if (Input::GetKeyDown(KeyCode::E)) UsePower();
}

void MultiplayerCarControllerWithPowers::OnPhysicsStep() {
  if (!IsOwnedHere()) return;
  const float dt = Time::FrameTime();
  // Closes a share of the gap per step. With dt 0.02 and accelerationSmoothness 6 the share is
  // 0.12, so full throttle from rest gives 0.12, then 0.12 + 0.88 x 0.12 = 0.2256. The clamp makes
  // a long step land on the input instead of overshooting it.
  smoothThrottle_ += (throttleInput_ - smoothThrottle_) * MathUtil::Clamp01(dt * accelerationSmoothness);
  smoothSteer_ += (steerInput_ - smoothSteer_) * MathUtil::Clamp01(dt * steeringSmoothness);

  // Motor and steering read the smoothed values, so they follow the easing above. The brake skips
  // it and acts at full force in the step after the press.
  HandleMotor();
  HandleSteering();
  ApplyTraction();
  UpdateWheels();
  // After traction, so the speed is the damped one.
  if (RigidBody* rb = rb_.Get())
    rb->AddForce(-GetTransform().Up() * downforce * rb->Velocity().Magnitude());
}

void MultiplayerCarControllerWithPowers::HandleMotor() {
  WheelCollider* fl = frontLeftCollider.Get();
  WheelCollider* fr = frontRightCollider.Get();
  // Without both front wheels the car gets neither drive nor brakes.
  if (!fl || !fr) return;
  fl->SetMotorTorque(smoothThrottle_ * motorForce);
  fr->SetMotorTorque(smoothThrottle_ * motorForce);
  ApplyBraking();
}

void MultiplayerCarControllerWithPowers::ApplyBraking() {
  // The zero matters too: it is written to the wheels on release, replacing the brake torque set
  // while the brake was held.
  currentBrakeForce_ = brakeInput_ ? brakeForce : 0.0f;
  for (const Ref<WheelCollider>* w : {&frontLeftCollider, &frontRightCollider, &rearLeftCollider, &rearRightCollider})
    if (WheelCollider* wheel = w->Get()) wheel->SetBrakeTorque(currentBrakeForce_);
}

void MultiplayerCarControllerWithPowers::HandleSteering() {
  WheelCollider* fl = frontLeftCollider.Get();
  WheelCollider* fr = frontRightCollider.Get();
  if (!fl || !fr) return;
  // Half steer (0.5) at a maxSteerAngle of 30 gives 15 degrees; negative values turn left.
  fl->SetSteerAngle(maxSteerAngle * smoothSteer_);
  fr->SetSteerAngle(maxSteerAngle * smoothSteer_);
}

void MultiplayerCarControllerWithPowers::ApplyTraction() {
  RigidBody* rb = rb_.Get();
  if (!rb) return;
  const Transform& t = GetTransform();
  // In the car's own axes x is the sideways slide, so forward and vertical speed pass through
  // unchanged. At tractionControl 1.5 a slide of 6 becomes 4, then about 2.67 a step later. A
  // value of 1 leaves the slide alone and one between 0 and 1 makes it grow.
  Vector3 local = t.InverseTransformDirection(rb->Velocity());
  local.x /= tractionControl;
  rb->SetVelocity(t.TransformDirection(local));
}

void MultiplayerCarControllerWithPowers::UpdateWheels() {
  UpdateWheelPose(frontLeftCollider, frontLeftMesh);
  UpdateWheelPose(frontRightCollider, frontRightMesh);
  UpdateWheelPose(rearLeftCollider, rearLeftMesh);
  UpdateWheelPose(rearRightCollider, rearRightMesh);
}

void MultiplayerCarControllerWithPowers::UpdateWheelPose(const Ref<WheelCollider>& col, const Ref<SceneObject>& mesh) {
  WheelCollider* wheel = col.Get();
  SceneObject* visible = mesh.Get();
  if (!wheel || !visible) return;
  PoseWheelMesh(*wheel, *visible);
}

void MultiplayerCarControllerWithPowers::UsePower() {
  // The stamps start at -999, so with the default cooldowns the first press passes even at time 0.
  const float now = Time::SinceStart();
  // The global cooldown comes before the draw: a press inside it draws nothing.
  if (now < lastPowerTime_ + powerGlobalCooldown) return;
  const float r = Random::Value();
  // A drawn power that is still cooling does not fall back to the other one.
  if (r < 0.5f) {
    // A refused draw sets no stamp, so the next press may draw again at once. After a boost at 10
    // s, a press at 11 is stopped by the global 1.2 s; at 12 a draw of 0.3 does nothing, as boost
    // waits until 13, but 0.7 can still blast.
    if (now >= lastBoostTime_ + boostCooldown) {
      lastPowerTime_ = now;
      lastBoostTime_ = now;
      DoBoost();
    }
  } else if (now >= lastBlastTime_ + blastCooldown) {
    lastPowerTime_ = now;
    lastBlastTime_ = now;
    // The sender's position travels with the call, so every device centres the blast on the same
    // point and not on its own, possibly lagging, copy of the car.
    if (NetworkView* view = pv_.Get()) view->Call("RPC_DoBlast", RemoteTarget::All, GetTransform().Position());
  }
}

void MultiplayerCarControllerWithPowers::DoBoost() {
  // An impulse changes speed by impulse / mass whatever the step length: 6000 on a mass of 1500
  // adds 4.
  if (RigidBody* rb = rb_.Get()) rb->AddForce(GetTransform().Forward() * boostImpulse, ForceMode::Impulse);
}

void MultiplayerCarControllerWithPowers::RPC_DoBlast(Vector3 origin, const NetworkMessageInfo& info) {
  // Only the car's owner sets off its blasts, and only somewhere real.
  const NetworkView* view = pv_.Get();
  if (!view || info.senderActor != view->Owner()) return;
  // A NaN or infinite origin would carry over into the velocity of the bodies pushed.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return;

  const RigidBody* own = rb_.Get();
  // One push per collider found: a body with several colliders in range is pushed for each.
  for (Collider* collider : Physics::OverlapSphere(origin, blastRadius, blastLayers, TriggerMode::Ignore)) {
    RigidBody* body = collider->AttachedBody();
    if (!body) continue;
    if (body == own && !blastAffectsSelf) continue;
    // Networked bodies are pushed by their owner's device; pose sync spreads the result.
    const NetworkView* bodyView = body->Object().GetComponentInParent<NetworkView>();
    // The search goes up the parents, so a body on a child object still counts as part of its
    // networked object. Bodies with no view are pushed on each device that handles the call.
    if (bodyView && !bodyView->IsMine()) continue;
    if (body->IsKinematic()) continue;
    body->AddExplosionForce(blastForce, origin, blastRadius, blastUpwards, ForceMode::Impulse);
  }
}

}  // namespace redline
