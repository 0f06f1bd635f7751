/*
 * Drives a car in a racer and police match, with engine sound, nitro, a push ability and the
 * announcement of the winner. OnFirstFrame prepares body, sound, camera and controls. On the
 * owner's device OnFrame then turns input into moveInput_ and steerInput_, which Drive applies in
 * the physics step; on other devices OnFrame eases the car towards the pose last stored by
 * OnSerializeView. A racer's owner reports the result, by distance or by touching police, through
 * SendWinner, and DeclareWinner shows it on the receiving devices.
 */
#include "driving/MultiplayerCarController_GameMode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/LogSink.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "driving/CarWheelFields.h"
#include "driving/ControlMode.h"
#include "driving/PressEvents.h"
#include "driving/WheelMeshPose.h"
#include "input/Input.h"
#include "net/views/NetworkView.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "ui/EventTrigger.h"

namespace redline {

void MultiplayerCarController_GameMode::Describe(TypeBuilder<MultiplayerCarController_GameMode>& t) {
  using C = MultiplayerCarController_GameMode;
  DescribeCarWheels(t);
  // PlayIdleSound is also registered as invokable because OnFirstFrame schedules it by name, so
  // that string must match the one given to Invoke.
  t.Field("role", &C::role)
      .Field("useMobileControls", &C::useMobileControls)
      .Field("motorTorque", &C::motorTorque)
      .Field("maxSteerAngle", &C::maxSteerAngle)
      .Field("brakeForce", &C::brakeForce)
      .Field("winDistance", &C::winDistance)
      .Field("winnerText", &C::winnerText)
      .Field("engineStartClip", &C::engineStartClip)
      .Field("engineIdleClip", &C::engineIdleClip)
      .Field("engineRunningClip", &C::engineRunningClip)
      .Field("brakeClip", &C::brakeClip)
      .Field("accelerateButton", &C::accelerateButton)
      .Field("brakeButton", &C::brakeButton)
      .Field("reverseButton", &C::reverseButton)
      .Field("leftButton", &C::leftButton)
      .Field("rightButton", &C::rightButton)
      .Field("nitroButton", &C::nitroButton)
      .Field("abilityButton", &C::abilityButton)
      .Field("nitroForce", &C::nitroForce)
      .Field("nitroDuration", &C::nitroDuration)
      .Field("abilityCooldown", &C::abilityCooldown)
      .Method("PlayIdleSound", &C::PlayIdleSound)
      .Method("OnNitroBoost", &C::OnNitroBoost)
      .Method("UseAbility", &C::UseAbility)
      .Method("OnAccelerateDown", &C::OnAccelerateDown)
      .Method("OnAccelerateUp", &C::OnAccelerateUp)
      .Method("OnBrakeDown", &C::OnBrakeDown)
      .Method("OnBrakeUp", &C::OnBrakeUp)
      .Method("OnReverseDown", &C::OnReverseDown)
      .Method("OnReverseUp", &C::OnReverseUp)
      .Method("OnSteerLeftDown", &C::OnSteerLeftDown)
      .Method("OnSteerLeftUp", &C::OnSteerLeftUp)
      .Method("OnSteerRightDown", &C::OnSteerRightDown)
      .Method("OnSteerRightUp", &C::OnSteerRightUp)
      .Invokable("PlayIdleSound", &C::PlayIdleSound)
      .Requires<RigidBody>()
      .Requires<AudioSource>();
}

void MultiplayerCarController_GameMode::DescribeRemoteCalls(
    RemoteMethodBuilder<MultiplayerCarController_GameMode>& t) {
  // SendWinner calls by this same string.
  t.Add("DeclareWinner", &MultiplayerCarController_GameMode::DeclareWinner);
}

// Without a view the answer is false, and the car then waits for a streamed pose instead of
// reading input.
bool MultiplayerCarController_GameMode::IsOwnedHere() const {
  const NetworkView* view = NetworkView::Of(*this);
  return view && view->IsMine();
}

void MultiplayerCarController_GameMode::OnFirstFrame() {
  // Body and source are used below without a null check; Describe requires both components.
  rb_ = Ref<RigidBody>::FromRaw(GetComponent<RigidBody>());
  rb_->SetCenterOfMass({0.0f, -0.5f, 0.0f});

  audioSource_ = Ref<AudioSource>::FromRaw(GetComponent<AudioSource>());
  AudioSource& source = *audioSource_;
  source.loop = true;
  source.playOnCreation = false;
  source.spatialBlend = 1.0f;
  source.minDistance = 5.0f;
  source.maxDistance = 50.0f;
  source.rolloff = AudioRolloff::Logarithmic;
  if (engineStartClip) {
    source.PlayOneShot(engineStartClip);
    // The idle loop is delayed by the length of the start clip, so it begins as the start sound
    // ends. Without a start clip it begins at once.
    Invoke("PlayIdleSound", engineStartClip->Length());
  } else {
    PlayIdleSound();
  }

  // The car's own camera looks out only for its owner.
  const bool mine = IsOwnedHere();
  if (Camera* camera = Object().GetComponentInChildren<Camera>(true)) camera->Object().SetActive(mine);

  // The device decides the controls; the field then says which ones this copy uses.
  useMobileControls = ControlMode::UsesOnScreenButtons(useMobileControls);
  if (useMobileControls) SetupMobileButtons();
  // The racer's distance is measured from here, the place where the car stands on its first frame.
  startPosition_ = GetTransform().Position();
}

void MultiplayerCarController_GameMode::PlayIdleSound() {
  // With no idle clip the source keeps the clip it had and nothing is started.
  if (!engineIdleClip) return;
  AudioSource& source = *audioSource_;
  source.clip = engineIdleClip;
  source.loop = true;
  source.Play();
}

void MultiplayerCarController_GameMode::SetupMobileButtons() {
  using C = MultiplayerCarController_GameMode;
  // Hooked on every copy; only the owner's canvas is meant to be reachable.
  const std::pair<const Ref<Button>*, std::pair<void (C::*)(), void (C::*)()>> holds[] = {
      {&accelerateButton, {&C::OnAccelerateDown, &C::OnAccelerateUp}},
      {&brakeButton, {&C::OnBrakeDown, &C::OnBrakeUp}},
      {&reverseButton, {&C::OnReverseDown, &C::OnReverseUp}},
      {&leftButton, {&C::OnSteerLeftDown, &C::OnSteerLeftUp}},
      {&rightButton, {&C::OnSteerRightDown, &C::OnSteerRightUp}},
  };
  for (const auto& [button, handlers] : holds) {
    Button* b = button->Get();
    if (!b) continue;
    // The handler pointers are copied into the lambdas because the holds table is local and gone
    // by the time a button is pressed.
    AddHoldEvents(*b, [this, down = handlers.first] { (this->*down)(); },
                  [this, up = handlers.second] { (this->*up)(); });
  }
  if (Button* b = nitroButton.Get()) b->onClick.AddListener(*this, [this] { OnNitroBoost(); });
  if (Button* b = abilityButton.Get()) b->onClick.AddListener(*this, [this] { UseAbility(); });
}

void MultiplayerCarController_GameMode::AddHoldEvents(Button& btn, std::function<void()> down,
                                                      std::function<void()> up) {
  // Adds a new trigger on each call; SetupMobileButtons calls this once for each hold button that
  // is set.
  EventTrigger& trigger = btn.Object().AddComponent<EventTrigger>();
  AddPressEntries(trigger, *this, std::move(down), std::move(up));
}

void MultiplayerCarController_GameMode::OnFrame() {
  // Copies owned elsewhere stop here, so they read no input and cannot report a distance win.
  if (!IsOwnedHere()) {
    FollowStream();
    return;
  }
  HandleInput();
  UpdateEngineSound();
  if (role != CarRole::Racer || hasWon_) return;
  // This is the straight line from the start, not the length of the path: driving 300 out and 300
  // back gives 0.
  distanceTraveled_ = Vector3::Distance(startPosition_, GetTransform().Position());
  if (distanceTraveled_ >= winDistance) {
    // The distance can stay above winDistance for many frames; the flag limits this announcement
    // to one.
    hasWon_ = true;
    SendWinner("Racer");
  }
}

void MultiplayerCarController_GameMode::FollowStream() {
  // Until a first pose has arrived, the stored one is just a default, and easing towards it would
  // drag the car away from where it was placed.
  if (!hasNetworkPose_) return;
  const float t = MathUtil::Clamp01(Time::FrameTime() * lerpSpeed_);
  Transform& transform = GetTransform();
  // Covers the share t of the remaining gap each frame: at t = 0.2 a gap of 10 shrinks to 8, then
  // 6.4. The clamp puts the car exactly on the target after a long frame instead of beyond it.
  const Vector3 position = transform.Position() + (networkPosition_ - transform.Position()) * t;
  transform.SetPositionAndRotation(position, Quaternion::Lerp(transform.Rotation(), networkRotation_, t));
}

void MultiplayerCarController_GameMode::HandleInput() {
  if (useMobileControls) {
    moveInput_ = accelPressed_ ? 1.0f : 0.0f;
    // Brake and reverse both drive backwards, over the accelerator.
    if (brakePressed_ || reversePressed_) moveInput_ = -1.0f;
    // Right wins when both steering buttons are held.
    steerInput_ = steerRightPressed_ ? 1.0f : steerLeftPressed_ ? -1.0f : 0.0f;
    return;
  }
  moveInput_ = Input::GetAxis("Vertical");
  steerInput_ = Input::GetAxis("Horizontal");
  if (Input::GetKeyDown(KeyCode::LeftShift)) OnNitroBoost();
  if (Input::GetKeyDown(KeyCode::E)) UseAbility();
}

void MultiplayerCarController_GameMode::UpdateEngineSound() {
  AudioSource* source = audioSource_.Get();
  if (!source) return;
  const float speed = rb_->Velocity().Magnitude();
  // Pitch rises from 1 at rest to 3 at speed 50 and stays there: speed 25 gives 1 + 2 x 0.5 = 2.
  enginePitch_ = 1.0f + 2.0f * std::min(speed / 50.0f, 1.0f);
  source->pitch = enginePitch_;
}

void MultiplayerCarController_GameMode::OnPhysicsStep() {
  // Wheel forces are applied by the owner alone, but the wheel meshes are posed on every copy.
  if (IsOwnedHere()) Drive();
  UpdateWheelVisuals();
}

void MultiplayerCarController_GameMode::Drive() {
  // Both front colliders are dereferenced here and must be set.
  for (WheelCollider* front : {&*frontLeftCollider, &*frontRightCollider}) {
    front->SetSteerAngle(maxSteerAngle * steerInput_);
    front->SetMotorTorque(motorTorque * moveInput_);
  }
  // The wheel brakes respond to the lack of throttle, in either direction. Letting go gives 0 and
  // full brakeForce; the on-screen brake button gives -1, so the car is driven backwards with the
  // brakes off.
  ApplyBrake(std::abs(moveInput_) < 0.1f ? brakeForce : 0.0f);
}

void MultiplayerCarController_GameMode::ApplyBrake(float brake) {
  for (const Ref<WheelCollider>* w : {&frontLeftCollider, &frontRightCollider, &rearLeftCollider, &rearRightCollider})
    (*w)->SetBrakeTorque(brake);
  // The brakes hold on every idle step; the sound marks only the moment they go on, and only
  // when there is speed to take off (not at rest on the start line).
  const bool braking = brake > 0.1f;
  if (braking && !braking_ && brakeClip && rb_->Velocity().Magnitude() >= kBrakeSoundSpeed)
    audioSource_->PlayOneShot(brakeClip);
  // Stored after the test above, which needs the previous step's state to find the moment the
  // brakes go on.
  braking_ = braking;
}

void MultiplayerCarController_GameMode::UpdateWheelVisuals() {
  UpdateWheel(frontLeftCollider, frontLeftMesh);
  UpdateWheel(frontRightCollider, frontRightMesh);
  UpdateWheel(rearLeftCollider, rearLeftMesh);
  UpdateWheel(rearRightCollider, rearRightMesh);
}

void MultiplayerCarController_GameMode::UpdateWheel(const Ref<WheelCollider>& col, const Ref<SceneObject>& mesh) {
  PoseWheelMesh(*col, *mesh);
}

void MultiplayerCarController_GameMode::OnNitroBoost() {
  // A second run during the first would take the doubled torque for the original: 1000 becomes
  // 2000, then 4000, and the later restore would leave 2000 in place.
  if (isNitroActive_) return;
  StartRoutine(NitroRoutine());
}

Routine MultiplayerCarController_GameMode::NitroRoutine() {
  isNitroActive_ = true;
  const float original = motorTorque;
  // Drive reads motorTorque in each physics step, so the doubling lasts until the restore below.
  // The impulse is a single kick on top of it.
  motorTorque = original * 2.0f;
  GetComponent<RigidBody>()->AddForce(GetTransform().Forward() * nitroForce, ForceMode::Impulse);
  co_await WaitSeconds{nitroDuration};
  isNitroActive_ = false;
  // Puts back the value saved at the start, so a change made to motorTorque during the boost is
  // lost.
  motorTorque = original;
}

void MultiplayerCarController_GameMode::UseAbility() {
  // Presses during the cooldown are dropped, not queued.
  if (!abilityReady_) return;
  abilityReady_ = false;
  const Vector3 centre = GetTransform().Position();
  const RigidBody* own = GetComponent<RigidBody>();
  // One push per collider in range; the car's own colliders and wheels all belong to its body.
  for (Collider* collider : Physics::OverlapSphere(centre, kPushRadius)) {
    RigidBody* body = collider->AttachedBody();
    // Colliders with no body, such as fixed scenery, have nothing to push.
    if (!body || body == own) continue;
    body->AddExplosionForce(kPushForce, centre, kPushRadius, 0.0f, ForceMode::Force);
  }
  // The cooldown runs from the moment of use, even if the push reached no other body.
  StartRoutine(AbilityCooldownRoutine());
}

Routine MultiplayerCarController_GameMode::AbilityCooldownRoutine() {
  co_await WaitSeconds{abilityCooldown};
  abilityReady_ = true;
}

void MultiplayerCarController_GameMode::OnTriggerEnter(Collider& other) {
  // The racer's owner decides that the car was caught. The same contact on other devices, or seen
  // from the police car, sends nothing.
  if (!IsOwnedHere() || role != CarRole::Racer) return;
  if (other.Object().CompareTag("Police")) SendWinner("Police");
}

void MultiplayerCarController_GameMode::SendWinner(const std::string& winner) {
  // The string is both the result and the start of the text shown: "Police" becomes "Police
  // wins!".
  if (NetworkView* view = NetworkView::Of(*this)) view->Call("DeclareWinner", RemoteTarget::All, winner);
}

void MultiplayerCarController_GameMode::DeclareWinner(const std::string& winner, const NetworkMessageInfo& info) {
  const NetworkView* view = NetworkView::Of(*this);
  // Accepts the result only from this car's owner. Actor 0 is refused separately, since it would
  // otherwise match a view whose owner is also 0.
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  Log::Info(winner + " wins!");
  if (Label* text = winnerText.Get()) {
    // The label's object may be inactive until there is a winner, so it is switched on as well as
    // filled.
    text->Object().SetActive(true);
    text->SetText(winner + " wins!");
  }
}

void MultiplayerCarController_GameMode::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
  Transform& transform = GetTransform();
  if (stream.IsWriting()) {
    // The order is the format: position then rotation, read back below in the same order.
    stream.SendNext(transform.Position());
    stream.SendNext(transform.Rotation());
    return;
  }
  const Vector3 position = stream.ReceiveNext<Vector3>();
  const Quaternion rotation = stream.ReceiveNext<Quaternion>();
  // Both values are read before anything is stored, so a failed read leaves the previous pose
  // whole instead of mixing old and new.
  if (stream.Failed()) return;
  networkPosition_ = position;
  networkRotation_ = rotation;
  // Lets FollowStream start moving the car; receiving a pose does not touch the transform itself.
  hasNetworkPose_ = true;
}

}  // namespace redline
