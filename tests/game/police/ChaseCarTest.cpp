// The chase car on two devices: hold buttons and keys to torque, brakes and steering, the
// nitro and the push, the engine sound, the racer's distance win and the police catch, and
// what a copy on the other device does and does not do.
#include <cmath>
#include <string>
#include <vector>

#include "ChaseCarWorld.h"
#include "audio/AudioSource.h"
#include "input/InputSystem.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"
#include "ui/Button.h"

namespace redline::testing {
namespace {

// Compares axis by axis, so a failure names the component that is off; the tolerance holds for
// each axis, not for the distance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- drive ----

struct HoldCase {
  const char* name;
  std::vector<const char*> held;  // each with its own finger, in this order
  float move, steer;
};

class HoldTable : public ChaseCarWorld, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTable, HeldButtonsSetTorqueAndSteerAtOnceAndBrakeWhenThereIsNoThrottle) {
  const HoldCase& c = GetParam();
  Car car = CreateCar(a, {0, 5, 0});
  int finger = 0;
  for (const char* name : c.held) Press(*car.own, name, finger++);
  net.Step(1);  // the frame reads the buttons
  ClearWrites(*car.own);
  net.Step(1);  // the next physics step drives with them: no smoothing

  EXPECT_EQ(car.Controller().MoveInput(), c.move);
  EXPECT_EQ(car.Controller().SteerInput(), c.steer);
  for (const char* w : {"fl", "fr"}) {
    // Front wheels take 1500 * move and 30 * steer: Reverse gives -1500 and Left gives an angle of
    // -30. The values are compared exactly, which works because the input goes straight to 1 or
    // -1.
    EXPECT_EQ(Wheel(*car.own, w).MotorTorque(), 1500.0f * c.move) << w;
    EXPECT_EQ(Wheel(*car.own, w).SteerAngle(), 30.0f * c.steer) << w;
  }
  // Brakes follow from the lack of throttle, not from the brake button: held alone, that button
  // gives move = -1 and brake 0, while Left gives move = 0 and so 3000 on all four wheels.
  const float brake = c.move == 0.0f ? 3000.0f : 0.0f;
  for (const char* w : {"fl", "fr", "rl", "rr"}) {
    EXPECT_EQ(Wheel(*car.own, w).BrakeTorque(), brake) << w;
    EXPECT_EQ(Writes(*car.own, w, RecordingWheel::Value::Brake), 1) << w;
  }
  for (const char* w : {"rl", "rr"}) {
    // The rear wheels must get no write at all for motor and steering; a write of 0 would look the
    // same in the value but not in the count.
    EXPECT_EQ(Writes(*car.own, w, RecordingWheel::Value::Motor), 0) << w;
    EXPECT_EQ(Writes(*car.own, w, RecordingWheel::Value::Steer), 0) << w;
  }
}

// The last argument turns a row's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, HoldTable,
                         ::testing::Values(HoldCase{"Accelerate", {"accelerate"}, 1, 0},
                                           HoldCase{"Reverse", {"reverse"}, -1, 0},
                                           HoldCase{"BrakeDrivesBackwards", {"brake"}, -1, 0},
                                           HoldCase{"BrakeWinsOverAccelerate", {"accelerate", "brake"}, -1, 0},
                                           HoldCase{"Left", {"left"}, 0, -1},
                                           HoldCase{"Right", {"right"}, 0, 1},
                                           HoldCase{"BothWaysSteersRight", {"left", "right"}, 0, 1},
                                           HoldCase{"NothingHeld", {}, 0, 0}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(ChaseCarWorld, EachButtonKeepsItsOwnStateAndLettingGoOfTheThrottleBrakesAtOnce) {
  Car car = CreateCar(a, {0, 5, 0});
  Press(*car.own, "left", 0);
  Press(*car.own, "right", 1);
  Press(*car.own, "accelerate", 2);
  net.Step(2);
  EXPECT_EQ(Wheel(*car.own, "fl").BrakeTorque(), 0.0f);
  // Release has to name the finger that pressed. With right let go, steering falls from 1 back to
  // -1, since left kept its own state; a single shared steering value would have dropped to 0.
  Release(*car.own, "right", 1);
  Release(*car.own, "accelerate", 2);
  net.Step(2);
  EXPECT_EQ(car.Controller().SteerInput(), -1.0f);  // left is still held
  EXPECT_EQ(Wheel(*car.own, "fl").MotorTorque(), 0.0f);
  EXPECT_EQ(Wheel(*car.own, "rr").BrakeTorque(), 3000.0f);
}

struct KeyboardWorld : ChaseCarWorld {
  KeyboardWorld() : ChaseCarWorld(ChaseCarOptions{false, 0}) {}
};

TEST_F(KeyboardWorld, AxesDriveWithFullBrakesBelowATenthAndKeysFireNitroAndPush) {
  Car car = CreateCar(a, {0, 5, 0});
  for (const char* b : kChaseButtons) {
    EXPECT_EQ(CanvasElement(*car.own, b).GetComponent<EventTrigger>(), nullptr) << b;
    EXPECT_EQ(CanvasElement(*car.own, b).GetComponent<Button>()->onClick.CodeListenerCount(), 0u) << b;
  }

  AxisSettings vertical = AxisSettings::Vertical();
  vertical.sensitivity = 4.0f;  // 0.08 after one 0.02 s frame, 0.16 after two
  InputSystem& input = InputSystem::Of(a);
  input.SetAxis(vertical);
  input.PressKey(KeyCode::W);
  net.Step(1);
  ASSERT_NEAR(car.Controller().MoveInput(), 0.08f, 1e-6f);
  net.Step(1);
  // The wheels act on the input of the frame before: 1500 * 0.08 = 120, and as 0.08 is below 0.1
  // the brakes stay at 3000. One frame later 0.16 gives 240 and clears the brakes.
  EXPECT_NEAR(Wheel(*car.own, "fl").MotorTorque(), 120.0f, 1e-3f);
  EXPECT_EQ(Wheel(*car.own, "rl").BrakeTorque(), 3000.0f);
  net.Step(1);
  EXPECT_NEAR(Wheel(*car.own, "fr").MotorTorque(), 240.0f, 1e-3f);
  EXPECT_EQ(Wheel(*car.own, "rl").BrakeTorque(), 0.0f);

  input.PressKey(KeyCode::LeftShift);
  input.PressKey(KeyCode::E);
  net.Step(1);
  EXPECT_TRUE(car.Controller().IsNitroActive());
  EXPECT_FALSE(car.Controller().AbilityReady());
}

TEST_F(ChaseCarWorld, WithoutATouchScreenACarMadeForButtonsDrivesFromTheKeys) {
  InputSystem& input = InputSystem::Of(a);
  input.SetTouchScreen(false);  // a desktop window
  Car car = CreateCar(a, {0, 5, 0});
  net.Step(1);  // the first frame decides
  EXPECT_FALSE(car.Controller().useMobileControls);
  for (const char* b : kChaseButtons) EXPECT_EQ(CanvasElement(*car.own, b).GetComponent<EventTrigger>(), nullptr) << b;
  AxisSettings vertical = AxisSettings::Vertical();
  // So steep that one 0.02 s frame takes the axis to its end value of 1, where a sensitivity of 4
  // would reach 0.08.
  vertical.sensitivity = 1e6f;
  input.SetAxis(vertical);
  input.PressKey(KeyCode::W);
  net.Step(1);
  EXPECT_EQ(car.Controller().MoveInput(), 1.0f);
}

// ---- nitro and push ----

TEST_F(ChaseCarWorld, NitroGivesAForwardImpulseAndDoublesTheTorqueForThreeSeconds) {
  Car car = CreateCar(a, {0, 5, 0});
  ChaseCar& controller = car.Controller();
  // Turned by 90 degrees, the car's forward is +X, so an impulse along the world's Z axis would
  // fail the check for (5000, 0, 0).
  On(a, [&] { car.own->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0})); });
  const RigidBody* body = car.own->GetComponent<RigidBody>();
  PhysicsWorld::Of(a).RecordForces(true);
  controller.OnAccelerateDown();
  On(a, [&] {
    controller.OnNitroBoost();
    controller.OnNitroBoost();  // while it runs: nothing
  });
  net.Step(2);

  int impulses = 0;
  for (const ForceRecord& r : PhysicsWorld::Of(a).RecordedForces()) {
    if (r.body.Get() != body || r.mode != ForceMode::Impulse) continue;
    ++impulses;
    ExpectNear(r.force, {5000, 0, 0}, 0.05f);
  }
  EXPECT_EQ(impulses, 1);
  EXPECT_EQ(Wheel(*car.own, "fl").MotorTorque(), 3000.0f);

  // The end of the nitro restores the earlier 1500 instead of halving what it finds; halving 2000
  // would give 1000.
  controller.motorTorque = 2000.0f;  // overwritten when the nitro ends
  // With the 2 steps above this makes 145 frames of 0.02 s, or 2.9 s. Six more make 151, or 3.02
  // s, just past the three seconds.
  net.Step(143);                     // 2.9 s since the press
  EXPECT_TRUE(controller.IsNitroActive());
  net.Step(6);
  EXPECT_FALSE(controller.IsNitroActive());
  EXPECT_EQ(controller.motorTorque, 1500.0f);
  net.Step(1);
  EXPECT_EQ(Wheel(*car.own, "fr").MotorTorque(), 1500.0f);

  // The button starts it too, with the car still turned: its canvas stays on the screen.
  UiDriver ui(a);
  ui.Tap(ui.CentreOf(CanvasElement(*car.own, "nitro")));
  EXPECT_TRUE(controller.IsNitroActive());
}

// A loose body in the scene of a device, without a network identity.
RigidBody& Crate(Device& d, const Vector3& at) {
  // The scope makes d the current device for the rest of the function, so the crate is created in
  // its scene and physics world.
  Device::Scope scope(d);
  SceneObject& crate = Objects::Create("Crate");
  crate.GetTransform().SetPosition(at);
  crate.AddComponent<BoxCollider>();
  RigidBody& body = crate.AddComponent<RigidBody>();
  body.SetMass(1e6f);  // stays in range for the next push
  return body;
}

// Counts the explosion forces recorded for one body since recording began. The record is not
// cleared in between, so the push test expects running totals: 1, still 1, then 2.
int Pushes(Device& d, const RigidBody* body) {
  int n = 0;
  for (const ForceRecord& r : PhysicsWorld::Of(d).RecordedForces())
    if (r.explosion && r.body.Get() == body) {
      EXPECT_EQ(r.mode, ForceMode::Force);
      ++n;
    }
  return n;
}

TEST_F(ChaseCarWorld, ThePushMovesOtherBodiesInRangeOnThisDeviceOnlyAndWaitsEightSeconds) {
  Car car = CreateCar(a, {0, 5, 0});
  // The distances 6 and 15 along Z lie on either side of the push's range. The crate on b has the
  // same place as the near one on a, so distance cannot explain why it is left alone.
  RigidBody& near = Crate(a, {0, 5, 6});
  RigidBody& far = Crate(a, {0, 5, 15});
  RigidBody& elsewhere = Crate(b, {0, 5, 6});
  const RigidBody* own = car.own->GetComponent<RigidBody>();
  for (Device* d : {&a, &b}) PhysicsWorld::Of(*d).RecordForces(true);
  net.Step(1);

  UiDriver ui(a);
  const Vector2 ability = ui.CentreOf(CanvasElement(*car.own, "ability"));
  ui.Tap(ability);
  EXPECT_EQ(Pushes(a, &near), 1);
  EXPECT_EQ(Pushes(a, &far), 0);
  EXPECT_EQ(Pushes(a, own), 0);  // its chassis, bumper and wheels all lie in range
  EXPECT_EQ(Pushes(b, &elsewhere), 0);
  EXPECT_FALSE(car.Controller().AbilityReady());

  // The tap after these 395 frames is refused and the total stays 1. Six more frames make 8.02 s
  // and the ability is ready again, which also shows that the refused tap did not restart the
  // wait.
  net.Step(395);  // 7.9 s
  ui.Tap(ability);
  EXPECT_EQ(Pushes(a, &near), 1);
  net.Step(6);
  EXPECT_TRUE(car.Controller().AbilityReady());
  ui.Tap(ability);
  EXPECT_EQ(Pushes(a, &near), 2);
}

// ---- engine sound ----

struct PitchCase {
  float speed, pitch;
};

class PitchTable : public ChaseCarWorld, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTable, TheOwnersEnginePitchRisesWithSpeedUpToFifty) {
  Car car = CreateCar(a, {0, 5, 0});
  On(a, [&] { car.own->GetComponent<RigidBody>()->SetVelocity({0, 0, GetParam().speed}); });
  net.Step(1);
  EXPECT_NEAR(car.Controller().EnginePitch(), GetParam().pitch, 1e-5f);
  EXPECT_NEAR(car.own->GetComponent<AudioSource>()->pitch, GetParam().pitch, 1e-5f);
  // The copy keeps the source's own pitch.
  EXPECT_EQ(car.copy->GetComponent<AudioSource>()->pitch, 1.0f);
}

// The expected pitches fit 1 + 2 * speed / 50, with the speed held to 50: 10 gives 1.4, 25 gives
// 2, and 50 and 80 both give 3.
INSTANTIATE_TEST_SUITE_P(Speeds, PitchTable,
                         ::testing::Values(PitchCase{0, 1}, PitchCase{10, 1.4f}, PitchCase{25, 2},
                                           PitchCase{50, 3}, PitchCase{80, 3}));

TEST_F(ChaseCarWorld, TheStartClipPlaysOnceAndTheIdleLoopFollowsAfterItsLength) {
  Car car = CreateCar(a, {0, 5, 0}, "ChaseCar", [](ChaseCar& c) {
    c.engineStartClip = SilentClip("Start", 0.5f);
    c.engineIdleClip = SilentClip("Idle", 1.0f);
  });
  AudioSource& source = *car.own->GetComponent<AudioSource>();
  EXPECT_TRUE(source.loop);
  EXPECT_EQ(source.spatialBlend, 1.0f);
  EXPECT_EQ(source.minDistance, 5.0f);
  EXPECT_EQ(source.maxDistance, 50.0f);
  EXPECT_EQ(source.rolloff, AudioRolloff::Logarithmic);
  // The start clip runs as a one-shot beside the source's main clip, so it is counted here while
  // IsPlaying is still false.
  EXPECT_EQ(source.OneShotsPlaying(), 1);
  EXPECT_FALSE(source.IsPlaying());

  net.Step(25);  // half a second since the first frame
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->Name(), "Idle");
  EXPECT_TRUE(source.IsPlaying());
  // The copy was given no clips: it stays silent.
  EXPECT_FALSE(car.copy->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(ChaseCarWorld, TheBrakeSoundPlaysOnceWhenTheBrakesGoOnWhileMoving) {
  // The clip is 2 s long and ten steps take 0.2 s, so the sounds of repeated starts would overlap
  // and show up in OneShotsPlaying as more than 1.
  Car car = CreateCar(a, {0, 5, 0}, "ChaseCar", [](ChaseCar& c) { c.brakeClip = SilentClip("Brake", 2.0f); });
  AudioSource& source = *car.own->GetComponent<AudioSource>();
  EXPECT_EQ(source.OneShotsPlaying(), 0);  // braking at rest from the first step: no sound
  // The throttle takes the brakes off first; letting go then turns them on anew, which is the
  // change that sets off the sound.
  Press(*car.own, "accelerate", 0);
  net.Step(2);
  On(a, [&] { car.own->GetComponent<RigidBody>()->SetVelocity({0, 0, 10}); });
  Release(*car.own, "accelerate", 0);
  net.Step(10);  // ten braking steps, one sound
  EXPECT_EQ(source.OneShotsPlaying(), 1);
}

// ---- the racer's win ----

TEST_F(ChaseCarWorld, TheRacerAnnouncesItsDistanceWinOnceAndPoliceTouchesEveryTime) {
  Car car = CreateCar(a, {0, 5, 0});
  auto moveTo = [&](const Vector3& p) {
    On(a, [&] { car.own->GetTransform().SetPosition(p); });
    net.Step(1);
  };
  moveTo({0, 5, 4999});
  EXPECT_TRUE(Winners(a).empty());
  // 4999 is not enough and 5000 is, so the limit itself counts. The further move to z = 6000 then
  // adds no second win.
  moveTo({0, 5, 5000});
  moveTo({3000, 5, 6000});
  EXPECT_EQ(Winners(a), std::vector<std::string>{"Racer"});
  EXPECT_TRUE(car.Controller().HasWon());

  SceneObject* police = On(a, [&] {
    SceneObject& o = Objects::Create("Catcher");
    o.SetTag("Police");
    o.AddComponent<BoxCollider>().isTrigger = true;
    return &o;
  });
  SceneObject* car2 = On(a, [&] {
    SceneObject& o = Objects::Create("Bystander");
    o.SetTag("Car");
    o.AddComponent<BoxCollider>().isTrigger = true;
    return &o;
  });
  // Hands the enter event straight to the physics world, so the car need not overlap the trigger
  // box; by now it stands far off at z = 6000. DeviceOf picks the device the car object lives on.
  auto touch = [&](SceneObject& car, SceneObject& by) {
    Device& d = DeviceOf(car);
    On(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, *car.GetComponent<BoxCollider>(),
                                         *by.GetComponent<BoxCollider>());
    });
  };
  touch(*car.own, *police);
  touch(*car.own, *police);
  touch(*car.own, *car2);
  EXPECT_EQ(Winners(a), (std::vector<std::string>{"Racer", "Police", "Police"}));

  // Only the owner's device judges its car's touches.
  SceneObject* policeOnB = On(b, [&] {
    SceneObject& o = Objects::Create("Catcher");
    o.SetTag("Police");
    o.AddComponent<BoxCollider>().isTrigger = true;
    return &o;
  });
  touch(*car.copy, *policeOnB);
  EXPECT_TRUE(Winners(b).empty());

  // The frames carry the announcements to b, so both devices log the same result: one win for the
  // racer and two for the police.
  net.Step(3);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(d->Logs().Count(LogLevel::Info, "Racer wins!"), 1) << d->Name();
    EXPECT_EQ(d->Logs().Count(LogLevel::Info, "Police wins!"), 2) << d->Name();
  }
}

TEST_F(ChaseCarWorld, APoliceCarNeverAnnouncesAWinner) {
  Car car = CreateCar(a, {0, 5, 0}, "PoliceChaseCar");
  SceneObject* police = On(a, [&] {
    SceneObject& o = Objects::Create("Catcher");
    o.SetTag("Police");
    o.AddComponent<BoxCollider>().isTrigger = true;
    return &o;
  });
  // Both causes of a win are tried on the police car: the touch of a Police trigger and a distance
  // past 5000. Either would make a racer announce a winner.
  On(a, [&] {
    PhysicsWorld::Of(a).DeliverTrigger(PhysicsWorld::Phase::Enter, *car.own->GetComponent<BoxCollider>(),
                                       *police->GetComponent<BoxCollider>());
    car.own->GetTransform().SetPosition({0, 5, 6000});
  });
  net.Step(3);
  EXPECT_TRUE(Winners(a).empty());
  EXPECT_FALSE(car.Controller().HasWon());
}

TEST_F(ChaseCarWorld, AWinnerAnnouncedThroughSomeoneElsesCarIsIgnored) {
  Car car = CreateCar(a, {0, 5, 0});
  On(b, [&] {
    // b sends the call through its copy of a's car, with itself among the targets, so both devices
    // must turn it down because the sender does not own the car.
    car.copy->GetComponent<NetworkView>()->Call("DeclareWinner", RemoteTarget::All, std::string("Police"));
  });
  net.Step(3);
  for (Device* d : {&a, &b}) EXPECT_EQ(d->Logs().Count(LogLevel::Info, "wins!"), 0) << d->Name();
}

// ---- the copy ----

TEST_F(ChaseCarWorld, TheCopyDrivesNothingPosesItsWheelsAndGlidesToTheStreamedPose) {
  Car car = CreateCar(a, {20, 5, 0});
  ASSERT_NE(car.copy, nullptr);
  // Until a pose arrives the copy stays where it was made, not at the origin.
  EXPECT_GT(car.copy->GetTransform().Position().x, 19.0f);
  EXPECT_TRUE(car.own->FindChild("Camera")->ActiveSelf());
  EXPECT_FALSE(car.copy->FindChild("Camera")->ActiveSelf());
  // The copy's buttons are hooked too, but its canvas is out of reach.
  EXPECT_NE(CanvasElement(*car.copy, "accelerate").GetComponent<EventTrigger>(), nullptr);
  UiDriver ui(b);
  EXPECT_EQ(ui.ElementAt(ui.CentreOf(CanvasElement(*car.copy, "accelerate"))), nullptr);

  ClearWrites(*car.copy);
  On(a, [&] { car.own->GetTransform().SetPositionAndRotation({30, 5, 10}, Quaternion::Euler({0, 45, 0})); });
  // Taken before the frames run: about 14.1, as the car jumped 10 along X and 10 along Z. After
  // ten frames the copy must be nearer but still more than 0.5 away.
  float last = Vector3::Distance(car.copy->GetTransform().Position(), {30, 5, 10});
  net.Step(10);
  const float now = Vector3::Distance(car.copy->GetTransform().Position(), {30, 5, 10});
  EXPECT_LT(now, last);
  EXPECT_GT(now, 0.5f);  // gliding, not jumping
  net.Step(50);
  ExpectNear(car.copy->GetTransform().Position(), {30, 5, 10}, 0.01f);
  EXPECT_LT(Quaternion::Angle(car.copy->GetTransform().Rotation(), Quaternion::Euler({0, 45, 0})), 0.1f);

  // The 60 frames of gliding must leave no write to the copy's wheels: it is moved by the streamed
  // pose, not driven.
  for (const char* w : {"fl", "fr", "rl", "rr"}) {
    EXPECT_EQ(Writes(*car.copy, w, RecordingWheel::Value::Motor), 0) << w;
    EXPECT_EQ(Writes(*car.copy, w, RecordingWheel::Value::Brake), 0) << w;
    EXPECT_EQ(Writes(*car.copy, w, RecordingWheel::Value::Steer), 0) << w;
  }
  Vector3 pose;
  Quaternion rotation;
  Wheel(*car.copy, "rl").GetWorldPose(pose, rotation);
  ExpectNear(car.copy->FindChild("rlMesh")->GetTransform().Position(), pose, 0.05f);
}

}  // namespace
}  // namespace redline::testing
