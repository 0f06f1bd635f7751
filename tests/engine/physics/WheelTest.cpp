// The raycast wheel on a flat plane: drive, steer, brake, sticky values, pose, triggers,
// moving ground, and what speed does to the suspension and the spin.
#include "PhysicsFixture.h"
#include "TestCar.h"

namespace redline::testing {
namespace {

struct WheelFixture : PhysicsFixture {
  TestCar<> car;
  void SetUp() override {
    With([&] {
      MakeGround();
      car = MakeCar({0, 0.5f, 0});
    });
    h.Step(50);  // settle on the springs
  }
  void AllWheels(float motor, float brake) {
    With([&] {
      car.ForEach([&](WheelCollider& w) {
        w.SetMotorTorque(motor);
        w.SetBrakeTorque(brake);
      });
    });
  }
  Vector3 Position() { return car.object->GetTransform().Position(); }
  float Speed() { return With([&] { return car.body->Velocity().Magnitude(); }); }
};

TEST_F(WheelFixture, SettlesOnItsSpringsAtTheTargetPosition) {
  const Vector3 start = Position();
  h.Step(50);
  EXPECT_NEAR(Position().y, start.y, 2e-3f);
  EXPECT_NEAR(Position().x, 0.0f, 2e-3f);
  With([&] {
    car.ForEach([&](WheelCollider& w) {
      EXPECT_TRUE(w.IsGrounded());
      Vector3 p;
      Quaternion q;
      w.GetWorldPose(p, q);
      // Half way along the travel, the tread on the ground.
      EXPECT_NEAR(w.HardPoint().y - p.y, 0.1f, 0.01f);
      EXPECT_NEAR(p.y - w.radius, 0.0f, 0.01f);
    });
  });
}

TEST_F(WheelFixture, PositiveTorqueDrivesTowardsPlusZAndNegativeBacksUp) {
  for (float torque : {150.0f, -150.0f}) {
    const Vector3 start = Position();
    AllWheels(torque, 0);
    h.Step(100);
    const Vector3 moved = Position() - start;
    EXPECT_GT(moved.z * torque, 1.0f * 150.0f) << torque;
    EXPECT_LT(std::abs(moved.x), 0.05f) << torque;
    With([&] { EXPECT_GT(car.FrontLeft().SpinSpeed() * torque, 0.0f); });
    AllWheels(0, 3000);
    h.Step(100);
  }
}

TEST_F(WheelFixture, PositiveSteerTurnsRight) {
  AllWheels(150, 0);
  With([&] {
    car.FrontLeft().SetSteerAngle(20);
    car.FrontRight().SetSteerAngle(20);
  });
  h.Step(200);
  const Vector3 forward = car.object->GetTransform().Forward();
  EXPECT_GT(Position().x, 0.5f);
  EXPECT_GT(forward.x, 0.1f);
}

TEST_F(WheelFixture, BrakeStopsARollingCarAndHoldsAgainstTheMotor) {
  AllWheels(300, 0);
  h.Step(150);
  ASSERT_GT(Speed(), 3.0f);
  AllWheels(0, 1500);
  h.Step(150);
  EXPECT_LT(Speed(), 0.05f);
  h.Step(50);  // stops rocking
  // Brake and motor together: the stronger brake wins and never turns the wheels round.
  const Vector3 held = Position();
  AllWheels(150, 300);
  h.Step(100);
  EXPECT_LT(Vector3::Distance(Position(), held), 0.02f);
  With([&] { EXPECT_NEAR(car.FrontLeft().SpinSpeed(), 0.0f, 0.05f); });
}

// Writes in the physics step, as a controller does: only the last write before the
// simulation counts.
class LastWriteWins : public Component {
  REDLINE_COMPONENT(LastWriteWins)
 public:
  std::vector<WheelCollider*> wheels;
  void OnPhysicsStep() override {
    for (WheelCollider* w : wheels) {
      w->SetBrakeTorque(5000);
      w->SetMotorTorque(0);
      w->SetBrakeTorque(0);
      w->SetMotorTorque(200);
    }
  }
};

TEST_F(WheelFixture, ValuesPersistAndOnlyTheLastWriteBeforeTheStepCounts) {
  auto& writer = With([&]() -> LastWriteWins& { return car.object->AddComponent<LastWriteWins>(); });
  car.ForEach([&](WheelCollider& w) { writer.wheels.push_back(&w); });
  h.Step(100);
  EXPECT_GT(Position().z, 1.0f);
  // Written once, the values keep acting and read back.
  With([&] { writer.SetEnabled(false); });
  const float before = Speed();
  h.Step(20);
  EXPECT_GT(Speed(), before);
  With([&] {
    EXPECT_EQ(car.FrontLeft().MotorTorque(), 200.0f);
    EXPECT_EQ(car.FrontLeft().BrakeTorque(), 0.0f);
  });
}

TEST_F(WheelFixture, PoseFollowsSteerAndHangsAtFullTravelInTheAir) {
  With([&] { car.FrontLeft().SetSteerAngle(30); });
  h.Step();
  With([&] {
    Vector3 p;
    Quaternion q;
    car.FrontLeft().GetWorldPose(p, q);
    const Vector3 axle = q * Vector3::Right();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), axle, Vector3::Up()), 30.0f, 0.5f);
  });
  With([&] { car.object->GetTransform().SetPosition({0, 10, 0}); });
  h.Step();
  With([&] {
    WheelCollider& w = car.FrontLeft();
    Vector3 p;
    Quaternion q;
    w.GetWorldPose(p, q);
    EXPECT_FALSE(w.IsGrounded());
    EXPECT_NEAR(w.HardPoint().y - p.y, w.suspensionDistance, 1e-4f);
  });
}

TEST_F(WheelFixture, TriggerUnderTheWheelsDoesNotDropTheirContact) {
  const float restHeight = Position().y;
  With([&] {
    SceneObject& zone = Objects::Create("RespawnZone");
    zone.GetTransform().SetPosition({0, 0.2f, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {10, 0.8f, 10};
    box.isTrigger = true;
  });
  h.Step(30);
  EXPECT_NEAR(Position().y, restHeight, 2e-3f);
  With([&] { car.ForEach([](WheelCollider& w) { EXPECT_TRUE(w.IsGrounded()); }); });
}

TEST_F(WheelFixture, GripsAMovingKinematicLift) {
  // A lift beside the car, rising to meet it would need ramps: put the car on the lift.
  SceneObject& lift = Make("Lift", {30, -0.25f, 0});
  AddBox(lift, {10, 0.5f, 10});
  RigidBody& liftBody = AddBody(lift);
  With([&] {
    liftBody.SetKinematic(true);
    car.object->GetTransform().SetPosition({30, 0.5f, 0});
  });
  h.Step(50);
  const float startX = Position().x;
  for (int i = 1; i <= 100; ++i) {
    With([&] { liftBody.MovePosition({30 + 0.03f * i, -0.25f + 0.01f * i, 0}); });
    h.Step();
  }
  // The lift went 3 m sideways and 1 m up; the car rode along.
  EXPECT_NEAR(Position().x - startX, 3.0f, 0.1f);
  EXPECT_GT(Position().y, 1.3f);
}

TEST_F(WheelFixture, DynamicGroundTakesTheReactionOfLoadAndTraction) {
  // A free board without gravity, high above the plane, with the car on it.
  SceneObject& board = Make("Board", {-60, 10, 0});
  AddBox(board, {10, 0.5f, 10});
  RigidBody& boardBody = AddBody(board, 2000.0f, false);
  With([&] { car.object->GetTransform().SetPosition({-60, 10.7f, 0}); });
  h.Step(25);
  AllWheels(300, 0);
  h.Step(50);
  With([&] {
    const Vector3 vc = car.body->Velocity(), vb = boardBody.Velocity();
    EXPECT_GT(vc.z, 0.5f);
    // Only the tyres link the two: the board is pushed back by as much momentum as the car gains.
    EXPECT_NEAR(1000.0f * vc.z + 2000.0f * vb.z, 0.0f, 0.02f * 1000.0f * vc.z);
    // The load presses it down: the pair falls together, at a third of g.
    EXPECT_NEAR(vb.y, -9.81f / 3 * 1.5f, 0.5f);
  });
}


// The vertical speed one step adds to the car's centre of mass, pitched and moving along the
// ground at `speed`. Only the suspension pushes vertically over flat ground.
float VerticalKick(PhysicsFixture& f, TestCar<>& car, float restY, float pitch, float speed) {
  f.With([&] {
    car.object->GetTransform().SetPosition({0, restY, 0});
    car.object->GetTransform().SetEulerAngles({pitch, 0, 0});
    car.body->SetVelocity({0, 0, speed});
    car.body->SetAngularVelocity(Vector3::Zero());
  });
  f.h.Step();
  return f.With([&] { return car.body->Velocity().y; });
}

TEST_F(WheelFixture, SpeedAlongFlatGroundGivesNoVerticalForceAtAnyPitch) {
  const float restY = Position().y;
  // Pitch of a car under hard throttle or braking, and past it; all four wheels on the ground.
  for (float pitch : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
    const float still = VerticalKick(*this, car, restY, pitch, 0.0f);
    for (float speed : {10.0f, 30.0f, 60.0f}) {
      // A damper reading the horizontal speed gives v sin(pitch) times its rate: over 1 m/s here.
      EXPECT_NEAR(VerticalKick(*this, car, restY, pitch, speed), still, 0.01f) << pitch << " deg, " << speed << " m/s";
    }
  }
}

TEST_F(WheelFixture, TorqueBeyondGripIsLostAsSlipAndReleasingItNeverSpeedsTheCarUp) {
  // 1500 N*m on each front wheel of a 1000 kg car: about twice what its tyres pass to the road.
  With([&] {
    car.FrontLeft().SetMotorTorque(1500);
    car.FrontRight().SetMotorTorque(1500);
  });
  for (int i = 0; i < 150; ++i) {
    h.Step();
    With([&] {
      const float road = Vector3::Dot(car.body->Velocity(), car.object->GetTransform().Forward());
      const float tread = car.FrontLeft().SpinSpeed() * car.FrontLeft().radius;
      // The peak slip (15 % of the road speed, 0.15 m/s at walking pace) and no more.
      ASSERT_LE(tread, road + 0.15f * std::max(road, 1.0f) + 1e-3f) << "step " << i;
    });
  }
  const float atRelease = Speed();
  ASSERT_GT(atRelease, 8.0f);
  AllWheels(0, 0);
  for (int i = 0; i < 150; ++i) {
    h.Step();
    ASSERT_LE(Speed(), atRelease + 1e-4f) << "step " << i << " after the release";
  }
}

TEST_F(WheelFixture, ALockedBrakeSlidesAMovingCarToAStop) {
  AllWheels(400, 0);
  while (Speed() < 15.0f) h.Step();
  // Far more than the tyres pass to the road: the wheels lock and the car slides on them.
  AllWheels(0, 5000);
  h.Step(5);
  const float sliding = Speed();
  const Vector3 from = Position();
  With([&] { car.ForEach([](WheelCollider& w) { EXPECT_NEAR(w.SpinSpeed(), 0.0f, 0.5f); }); });
  h.Step(50);
  // Friction 1 on every wheel: close to g, and never more than the grip allows.
  const float decel = (sliding - Speed()) / 1.0f;
  EXPECT_GT(decel, 0.85f * 9.81f);
  EXPECT_LT(decel, 1.02f * 9.81f);
  for (int i = 0; i < 200 && Speed() > 0.01f; ++i) h.Step();
  EXPECT_LT(Speed(), 0.05f);
  EXPECT_LT(Vector3::Distance(Position(), from), sliding * sliding / (2 * 0.85f * 9.81f));
}

}  // namespace
}  // namespace redline::testing
