// The powers car on two devices: the power draw, the drive from hold buttons and keys, the
// blast as each device applies it, traction, and what a copy on another device leaves alone.
#include <cmath>
#include <vector>

#include "PowersCarWorld.h"
#include "input/InputSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Closed form of the smoothing from 0 after n steps at input u with rate k per step.
float Smoothed(float u, float k, int n) { return u * (1.0f - static_cast<float>(std::pow(1.0 - k, n))); }

// ---- power draw ----

enum class Effect { None, Boost, Blast };

// One press of the power button: the clock time it happens at, the random value offered to it, and
// what must come of it. A press can take its value and still do nothing, which is why effect and
// drawn are separate.
struct Press {
  double time;
  float draw;
  Effect effect;
  bool drawn;  // whether the press took a random value
};

// The presses of a case act on one car in order, so cooldowns started by an earlier press still
// count for the later ones.
struct PowerCase {
  const char* name;
  std::vector<Press> presses;
};

class PowerTable : public PowersCarWorld, public ::testing::WithParamInterface<PowerCase> {};

// Forces and calls pile up over the whole case, so a press is judged by how far the two counts
// grow while it runs, not by the totals.
TEST_P(PowerTable, PressesFireTheDrawnPowerOnlyWhenItsCooldownsAllow) {
  Car car = CreateCar(a, {0, 5, 0});
  MultiplayerCarControllerWithPowers& controller = car.Controller();
  const RigidBody* body = car.own->GetComponent<RigidBody>();
  PhysicsWorld::Of(a).RecordForces(true);
  // Counts impulses on this car's own body and leaves out explosion records, so a blast that also
  // pushes its sender is not taken for a boost.
  auto boosts = [&] {
    int n = 0;
    for (const ForceRecord& r : PhysicsWorld::Of(a).RecordedForces())
      if (!r.explosion && r.mode == ForceMode::Impulse && r.body.Get() == body) ++n;
    return n;
  };
  // A blast is recognised by the call sent out, whatever forces it then causes on the devices.
  auto blasts = [&] {
    int n = 0;
    for (const OutgoingCall& c : net.OutgoingCalls(a))
      if (c.method == "RPC_DoBlast") ++n;
    return n;
  };

  for (const Press& p : GetParam().presses) {
    SCOPED_TRACE(::testing::Message() << "press at " << p.time << " drawing " << p.draw);
    const int boostsBefore = boosts();
    const int blastsBefore = blasts();
    // A press refused by the global cooldown leaves its value in the queue. Clearing first makes
    // sure the next press takes its own draw and that the count checked below starts from exactly
    // one.
    a.GetRandom().ClearInjected();
    a.GetRandom().InjectValue(p.draw);
    // The clock is set by hand and no frame is stepped between presses, so the car does not move
    // and the cooldowns see just these times.
    a.Clock().timeSinceStart = p.time;
    On(a, [&] { controller.UsePower(); });
    // An empty queue means the press reached the draw; a value left over means it was turned away
    // before drawing.
    EXPECT_EQ(a.GetRandom().InjectedValuesLeft() == 0, p.drawn);
    EXPECT_EQ(boosts() - boostsBefore, p.effect == Effect::Boost ? 1 : 0);
    EXPECT_EQ(blasts() - blastsBefore, p.effect == Effect::Blast ? 1 : 0);
  }
}

// Draws below 0.5 pick the boost, 0.5 and above the blast. The global cooldown is still on 1.1 s
// after a power and over after 1.3 s. In the case without fallback, the press at 101.5 draws a
// boost that is still cooling and does nothing; the blast only 0.1 s later succeeds, which shows
// that the failed press started no global cooldown. The last two cases likewise press just before
// and exactly at the end of a power's own cooldown.
INSTANTIATE_TEST_SUITE_P(
    Presses, PowerTable,
    ::testing::Values(
        PowerCase{"FirstPressBoosts", {{100, 0.3f, Effect::Boost, true}}},
        PowerCase{"FirstPressBlasts", {{100, 0.7f, Effect::Blast, true}}},
        PowerCase{"HalfDrawsTheBlast", {{100, 0.5f, Effect::Blast, true}}},
        PowerCase{"GloballyCoolingDrawsNothing", {{100, 0.3f, Effect::Boost, true}, {101.1, 0.7f, Effect::None, false}}},
        PowerCase{"AfterTheGlobalCooldownDrawsAgain",
                  {{100, 0.3f, Effect::Boost, true}, {101.3, 0.7f, Effect::Blast, true}}},
        PowerCase{"CoolingBoostDoesNotFallBackAndSetsNoTimes",
                  {{100, 0.3f, Effect::Boost, true},
                   {101.5, 0.3f, Effect::None, true},
                   {101.6, 0.7f, Effect::Blast, true}}},
        PowerCase{"BoostCooldownEndsAtThreeSeconds",
                  {{100, 0.3f, Effect::Boost, true}, {102.9, 0.2f, Effect::None, true}, {103, 0.2f, Effect::Boost, true}}},
        PowerCase{"BlastCooldownEndsAtFiveSeconds",
                  {{100, 0.9f, Effect::Blast, true}, {104.5, 0.9f, Effect::None, true}, {105, 0.9f, Effect::Blast, true}}}),
    [](const ::testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });

// A yaw of 90 degrees turns forward from +z to +x, so the boost must appear as 6000 along x. An
// impulse along the world's z axis would fail here, though it would pass with an unturned car.
TEST_F(PowersCarWorld, BoostPushesForwardAndBlastGoesToAllWithThePosition) {
  const Quaternion facingRight = Quaternion::Euler({0, 90, 0});
  Car car = CreateCar(a, {3, 5, 4}, facingRight);
  PhysicsWorld::Of(a).RecordForces(true);
  // Taken in order: 0.2 gives the boost at time 10 and 0.8 the blast at time 12, by when the
  // global cooldown has passed.
  a.GetRandom().InjectValues({0.2f, 0.8f});
  a.Clock().timeSinceStart = 10;
  On(a, [&] { car.Controller().UsePower(); });
  a.Clock().timeSinceStart = 12;
  On(a, [&] { car.Controller().UsePower(); });

  const auto& forces = PhysicsWorld::Of(a).RecordedForces();
  // Calling front() on an empty list is undefined, so the test has to stop here if nothing was
  // recorded.
  ASSERT_FALSE(forces.empty());
  EXPECT_EQ(forces.front().mode, ForceMode::Impulse);
  ExpectNear(forces.front().force, {6000, 0, 0}, 0.05f);
  const OutgoingCall& blast = net.OutgoingCalls(a).back();
  EXPECT_EQ(blast.method, "RPC_DoBlast");
  EXPECT_EQ(blast.target, RemoteTarget::All);
  ASSERT_EQ(blast.arguments.size(), 1u);
  NetVector3 origin = blast.arguments[0].AsVector3();
  // No frame runs after the press, so the car still stands where it fired and its present position
  // can serve as the expected origin.
  ExpectNear({origin.x, origin.y, origin.z}, car.own->GetTransform().Position());
}

// ---- drive ----

struct InputCase {
  const char* name;
  std::vector<const char*> held;  // pressed in this order, each with its own finger
  // The expected raw inputs from -1 to 1, before smoothing and before scaling to torque and angle.
  float throttle, steer;
  bool brake;
};

class InputTable : public PowersCarWorld, public ::testing::WithParamInterface<InputCase> {};

// Torque and steering approach their targets step by step, while the brake is expected at its full
// 3000 without smoothing. After ten steps at throttle 1 the motor is at (1 - 0.88^10) * 1500,
// about 1082, and full steer is at (1 - 0.9^10) * 30, about 19.5 degrees.
TEST_P(InputTable, HeldButtonsDriveTheFrontWheelsAndBrakeAllFour) {
  const InputCase& c = GetParam();
  Car car = CreateCar(a, {0, 5, 0});
  for (const char* name : c.held) Down(*car.own, name);
  const char* names[4] = {"fl", "fr", "rl", "rr"};
  // Drops what was written before the buttons took effect. With no input the smoothed values
  // stayed at 0, so the closed form may start from 0 here.
  for (const char* w : names) Wheel(*car.own, w).writes.clear();

  net.Step(10);
  RecordingWheel& fl = Wheel(*car.own, "fl");
  RecordingWheel& fr = Wheel(*car.own, "fr");
  // The physics steps are counted from the motor writes, one per step, because ten frames need not
  // hold exactly ten steps.
  const int steps = static_cast<int>(std::count_if(fl.writes.begin(), fl.writes.end(), [](const auto& w) {
    return w.value == RecordingWheel::Value::Motor;
  }));
  // With zero steps the expected torque and angle would be 0 as well, and the checks below could
  // pass on a car that never drove.
  ASSERT_GE(steps, 9);
  const float motor = Smoothed(c.throttle, 0.12f, steps) * 1500.0f;
  const float steer = Smoothed(c.steer, 0.10f, steps) * 30.0f;
  for (RecordingWheel* front : {&fl, &fr}) {
    EXPECT_NEAR(front->MotorTorque(), motor, 0.05f);
    EXPECT_NEAR(front->SteerAngle(), steer, 1e-3f);
  }
  for (const char* w : names) EXPECT_EQ(Wheel(*car.own, w).BrakeTorque(), c.brake ? 3000.0f : 0.0f) << w;
  // Looks at the recorded writes rather than the final values, so even a motor or steer write of 0
  // to a rear wheel fails.
  for (const char* w : {"rl", "rr"}) {
    for (const auto& write : Wheel(*car.own, w).writes) {
      EXPECT_NE(write.value, RecordingWheel::Value::Motor) << w;
      EXPECT_NE(write.value, RecordingWheel::Value::Steer) << w;
    }
  }
}

// Two cases pin down combinations: braking does not cut the motor torque, and right followed by
// left gives -1, not a sum of 0.
INSTANTIATE_TEST_SUITE_P(Buttons, InputTable,
                         ::testing::Values(InputCase{"Race", {"race"}, 1, 0, false},
                                           InputCase{"Reverse", {"reverse"}, -1, 0, false},
                                           InputCase{"Left", {"left"}, 0, -1, false},
                                           InputCase{"Right", {"right"}, 0, 1, false},
                                           InputCase{"Brake", {"brake"}, 0, 0, true},
                                           InputCase{"BrakeAndThrottle", {"race", "brake"}, 1, 0, true},
                                           InputCase{"LaterPressWins", {"right", "left"}, 0, -1, false},
                                           InputCase{"Nothing", {}, 0, 0, false}),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// Releasing left sets the steer to 0 and does not bring back the right button that is still down.
TEST_F(PowersCarWorld, AReleaseClearsTheInputEvenWhileTheOtherButtonIsHeld) {
  Car car = CreateCar(a, {0, 5, 0});
  Down(*car.own, "right");
  Down(*car.own, "left");
  EXPECT_EQ(car.Controller().SteerInput(), -1.0f);
  Up(*car.own, "left");
  EXPECT_EQ(car.Controller().SteerInput(), 0.0f);
}

TEST_F(PowersCarWorld, ThePowerButtonFiresAndTheKeyboardIsIgnoredInMobileMode) {
  Car car = CreateCar(a, {0, 5, 0});
  a.GetRandom().InjectValue(0.9f);
  UiDriver(a).ClickDirect(ButtonOf(*car.own, "power"));
  EXPECT_EQ(a.GetRandom().InjectedValuesLeft(), 0u);
  EXPECT_EQ(net.OutgoingCalls(a).back().method, "RPC_DoBlast");

  InputSystem::Of(a).PressKey(KeyCode::W);
  InputSystem::Of(a).PressKey(KeyCode::Space);
  net.Step(5);
  EXPECT_EQ(car.Controller().ThrottleInput(), 0.0f);
  EXPECT_FALSE(car.Controller().BrakeInput());
}

// The same world with the option for on-screen controls switched off, so the car reads the
// keyboard.
struct KeyboardWorld : PowersCarWorld {
  KeyboardWorld() : PowersCarWorld(CarOptions{false}) {}
};

TEST_F(KeyboardWorld, KeysDriveAndButtonsStayUnhooked) {
  Car car = CreateCar(a, {0, 5, 0});
  EXPECT_FALSE(Part(*car.own, "PlayerCanvas").ActiveSelf()) << "no on-screen controls to show";
  for (const char* name : {"race", "reverse", "left", "right", "brake"})
    EXPECT_EQ(Part(*car.own, std::string("PlayerCanvas/") + name).GetComponent<EventTrigger>(), nullptr) << name;
  EXPECT_EQ(ButtonOf(*car.own, "power").onClick.CodeListenerCount(), 0u);

  AxisSettings vertical = AxisSettings::Vertical();
  vertical.sensitivity = 1e6f;  // full throttle in one frame
  InputSystem& input = InputSystem::Of(a);
  input.SetAxis(vertical);
  input.PressKey(KeyCode::W);
  input.PressKey(KeyCode::Space);
  net.Step(1);
  EXPECT_EQ(car.Controller().ThrottleInput(), 1.0f);
  EXPECT_TRUE(car.Controller().BrakeInput());
  RecordingWheel& fl = Wheel(*car.own, "fl");
  // The formula starts from 0 at full input. It therefore relies on the first frame's physics
  // having run before the key was read, and that frame's writes must not be counted.
  fl.writes.clear();
  net.Step(5);
  const int steps = static_cast<int>(
      std::count_if(fl.writes.begin(), fl.writes.end(), [](const auto& w) { return w.value == RecordingWheel::Value::Motor; }));
  EXPECT_NEAR(fl.MotorTorque(), Smoothed(1, 0.12f, steps) * 1500.0f, 0.05f);
  EXPECT_EQ(Wheel(*car.own, "rr").BrakeTorque(), 3000.0f);

  // E fires a power in the frame it is pressed.
  a.GetRandom().InjectValue(0.9f);
  input.PressKey(KeyCode::E);
  net.Step(1);
  EXPECT_EQ(a.GetRandom().InjectedValuesLeft(), 0u);
  EXPECT_EQ(net.OutgoingCalls(a).back().method, "RPC_DoBlast");
}

TEST_F(PowersCarWorld, WithoutATouchScreenACarMadeForButtonsDrivesFromTheKeysAndHidesItsCanvas) {
  InputSystem& input = InputSystem::Of(a);
  // Has to come before the car is created, since the checks right after creation expect the switch
  // to keys to have happened.
  input.SetTouchScreen(false);  // a desktop window
  Car car = CreateCar(a, {0, 5, 0});
  EXPECT_FALSE(car.Controller().useMobileControls);
  EXPECT_FALSE(Part(*car.own, "PlayerCanvas").ActiveSelf());
  EXPECT_EQ(Part(*car.own, "PlayerCanvas/race").GetComponent<EventTrigger>(), nullptr);
  AxisSettings horizontal = AxisSettings::Horizontal();
  // Only the horizontal axis is made instant, so steer reaches exactly 1 in one frame, while the
  // throttle on its default axis is just required to have left 0.
  horizontal.sensitivity = 1e6f;
  input.SetAxis(horizontal);
  input.PressKey(KeyCode::UpArrow);
  input.PressKey(KeyCode::D);
  net.Step(1);
  EXPECT_GT(car.Controller().ThrottleInput(), 0.0f);
  EXPECT_EQ(car.Controller().SteerInput(), 1.0f);
}

// ---- traction and the copy ----

TEST_F(PowersCarWorld, TractionDividesTheSidewaysSpeedAndDownforceUsesTheDampedSpeed) {
  const Quaternion turned = Quaternion::Euler({0, 90, 0});
  Car car = CreateCar(a, {0, 50, 0}, turned);
  RigidBody& body = *car.own->GetComponent<RigidBody>();
  const Transform& t = car.own->GetTransform();
  // The speed is given in the car's own axes, 3 sideways and 10 forward, and turned into world
  // space. Traction working on world axes would shrink the wrong component.
  On(a, [&] { body.SetVelocity(t.TransformDirection({3, 0, 10})); });
  net.Step(1);
  const Vector3 local = On(a, [&] { return t.InverseTransformDirection(body.Velocity()); });
  // One step takes the sideways speed from 3 to 2, a division by 1.5, and leaves the forward speed
  // alone. The downward speed is then about 0.0204; computed from the speed before traction,
  // sqrt(109), it would be about 0.0209, far outside the tolerance.
  EXPECT_NEAR(local.x, 2.0f, 1e-4f);
  EXPECT_NEAR(local.z, 10.0f, 1e-4f);
  // 100 N per m/s of the speed after traction, sqrt(2^2 + 10^2), for one 0.02 s step on 1000 kg.
  EXPECT_NEAR(local.y, -100.0f * std::sqrt(104.0f) * 0.02f / 1000.0f, 2e-6f);
}

TEST_F(PowersCarWorld, OnlyTheOwnerShowsItsCanvasHooksItsButtonsAndDrives) {
  Car car = CreateCar(a, {0, 5, 0});
  ASSERT_NE(car.copy, nullptr);
  EXPECT_TRUE(Part(*car.own, "PlayerCanvas").ActiveSelf());
  EXPECT_FALSE(Part(*car.copy, "PlayerCanvas").ActiveSelf());
  EXPECT_EQ(Part(*car.own, "PlayerCanvas/race").GetComponent<EventTrigger>()->entries.size(), 2u);
  EXPECT_EQ(Part(*car.copy, "PlayerCanvas/race").GetComponent<EventTrigger>(), nullptr);
  // Exactly one listener, as a second one would make a single click use the power twice.
  EXPECT_EQ(ButtonOf(*car.own, "power").onClick.CodeListenerCount(), 1u);
  EXPECT_EQ(ButtonOf(*car.copy, "power").onClick.CodeListenerCount(), 0u);

  net.Step(5);
  // The owner writes to its wheels even with no input, so an empty record on the copy shows that
  // its drive does not run at all.
  for (const char* w : {"fl", "fr", "rl", "rr"}) {
    EXPECT_FALSE(Wheel(*car.own, w).writes.empty()) << w;
    EXPECT_TRUE(Wheel(*car.copy, w).writes.empty()) << w;
  }
  Vector3 pose;
  Quaternion rotation;
  Wheel(*car.own, "fl").GetWorldPose(pose, rotation);
  ExpectNear(Part(*car.own, "flMesh").GetTransform().Position(), pose, 1e-3f);
  // The copy's wheel mesh is still at the car's origin, so nothing has moved it to a wheel pose
  // there.
  ExpectNear(Part(*car.copy, "flMesh").GetTransform().Position(), car.copy->GetTransform().Position(), 1e-3f);
}

}  // namespace
}  // namespace redline::testing
