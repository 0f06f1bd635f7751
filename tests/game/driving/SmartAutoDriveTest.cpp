// The computer-driven car: steering and motor from the target and the rays, the stuck
// manoeuvre, the route, and a drive on a flat Bullet plane.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "driving/SmartAutoDrive.h"
#include "engine/physics/TestCar.h"
#include "harness/Harness.h"
#include "physics/RecordingWheel.h"

namespace redline::testing {
namespace {

constexpr int kObstacleLayer = 8;

// A car floating without gravity over no ground: it stands still unless the test moves it,
// so every step reads the same situation.
struct AutoDriveFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.02f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  TestCar<RecordingWheel> car;
  SmartAutoDrive* drive = nullptr;

  template <class F>
  decltype(auto) With(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
  void SetUp() override {
    With([&] {
      car = MakeCar<RecordingWheel>({0, 0, 0});
      car.body->SetUseGravity(false);
      drive = &car.object->AddComponent<SmartAutoDrive>();
      Ref<WheelCollider>* wheels[4] = {&drive->frontLeft, &drive->frontRight, &drive->rearLeft, &drive->rearRight};
      Ref<SceneObject>* meshes[4] = {&drive->frontLeftMesh, &drive->frontRightMesh, &drive->rearLeftMesh,
                                     &drive->rearRightMesh};
      for (int i = 0; i < 4; ++i) {
        *wheels[i] = car.wheels[i]->Self<WheelCollider>();
        *meshes[i] = Objects::Create("Mesh" + std::to_string(i)).Handle();
      }
    });
  }
  SceneObject& Waypoint(const Vector3& at) {
    return With([&]() -> SceneObject& {
      SceneObject& w = Objects::Create("Waypoint");
      w.GetTransform().SetPosition(at);
      drive->waypoints.push_back(w.Handle());
      return w;
    });
  }
  void Obstacle(float x) {
    With([&] {
      SceneObject& o = Objects::Create("Obstacle");
      o.SetLayer(kObstacleLayer);
      o.GetTransform().SetPosition({x, 0.5f, 3});
      o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    });
  }
  float Steer() { return car.FrontLeft().SteerAngle() / drive->maxSteerAngle; }
  float Motor() { return car.wheels[3]->MotorTorque() / drive->maxMotorTorque; }
};

struct DriveCase {
  const char* name;
  Vector3 target;
  std::vector<float> obstacles;  // x of obstacles 3 ahead, on the rays at -1, 0, +1
  bool seeObstacles;
  float steer, motor;
};

class DriveTable : public AutoDriveFixture, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTable, SteersAndDrivesFromTheTargetAndTheRays) {
  const DriveCase& c = GetParam();
  Waypoint(c.target);
  for (float x : c.obstacles) Obstacle(x);
  // The car's own layer is in the mask too: its rays start inside its own chassis.
  if (c.seeObstacles) drive->obstacleLayers = LayerMask::Of({0, kObstacleLayer});
  h.Step(2);  // first frame, then a physics step
  EXPECT_NEAR(Steer(), c.steer, 1e-5f);
  EXPECT_NEAR(Motor(), c.motor, 1e-5f);
  EXPECT_EQ(car.FrontRight().SteerAngle(), car.FrontLeft().SteerAngle());
  EXPECT_EQ(car.wheels[2]->SteerAngle(), 0.0f);  // rear wheels never steer
  EXPECT_EQ(car.wheels[0]->BrakeTorque(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveTable,
    ::testing::Values(DriveCase{"Ahead", {0, 0, 10}, {}, true, 0, 1},
                      DriveCase{"Right", {10, 0, 0}, {}, true, 1, 0},
                      DriveCase{"FrontLeft", {-10, 0, 10}, {}, true, -0.70710678f, 0.70710678f},
                      DriveCase{"BehindGivesNoMotor", {0, 0, -10}, {}, true, 0, 0},
                      DriveCase{"AtTheCarItself", {0, 0, 0}, {}, true, 0, 0},
                      DriveCase{"LeftObstacleSteersRight", {0, 0, 10}, {-1}, true, 2.0f / 3, 1},
                      DriveCase{"RightObstacleSteersLeft", {0, 0, 10}, {1}, true, -2.0f / 3, 1},
                      DriveCase{"BothSidesSteerRight", {0, 0, 10}, {-1, 1}, true, 2.0f / 3, 1},
                      DriveCase{"CentreCancelsAvoidanceAndDoesNotBrake", {0, 0, 10}, {0, -1}, true, 0, 1},
                      DriveCase{"AvoidanceAddsAndClamps", {10, 0, 10}, {-1}, true, 1, 0.70710678f},
                      DriveCase{"NoLayersSeeNothing", {0, 0, 10}, {-1}, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoDriveFixture, StuckForOverFiveSecondsReversesForTwoThenDrivesOn) {
  Waypoint({10, 0, 10});
  h.Step();  // first frame
  int steps = 0;
  while (!drive->IsReversing() && steps < 400) {
    h.Step();
    ++steps;
  }
  // Strictly more than 5 s at 0.02 s a step: step 251 (float sums may land step 250 on 5.0).
  EXPECT_GE(steps, 250);
  EXPECT_LE(steps, 251);
  EXPECT_GT(Motor(), 0.0f);  // the step that starts the manoeuvre still drives forwards
  h.Step();
  EXPECT_EQ(Motor(), -1.0f);
  EXPECT_NEAR(Steer(), -0.70710678f, 1e-5f);  // backing up turns the nose the other way
  int reversing = 1;
  while (drive->IsReversing() && reversing < 200) {
    h.Step();
    ++reversing;
  }
  EXPECT_NEAR(reversing, 100, 1);
  h.Step();
  EXPECT_GT(Motor(), 0.0f);
  // Forwards again, the steering is towards the waypoint, not flipped for good.
  EXPECT_NEAR(Steer(), 0.70710678f, 1e-5f);
}

TEST_F(AutoDriveFixture, SpeedAtTheThresholdCountsAsMoving) {
  Waypoint({0, 0, 100});
  With([&] { car.body->SetVelocity({0, 0, 0.5f}); });
  h.Step(300);
  EXPECT_FALSE(drive->IsReversing());
  EXPECT_EQ(drive->StuckTimer(), 0.0f);
}

TEST_F(AutoDriveFixture, RouteAdvancesOneAtATimeAndWraps) {
  for (float z : {1.0f, 2.0f, 50.0f}) Waypoint({0, 0, z});
  h.Step(2);
  EXPECT_EQ(drive->CurrentWaypointIndex(), 1);
  h.Step();
  EXPECT_EQ(drive->CurrentWaypointIndex(), 2);
  h.Step();
  EXPECT_EQ(drive->CurrentWaypointIndex(), 2);  // 50 away
  With([&] { drive->waypoints[2]->GetTransform().SetPosition({0, 0, 2.9f}); });
  h.Step();
  EXPECT_EQ(drive->CurrentWaypointIndex(), 0);
}

TEST_F(AutoDriveFixture, OneWaypointRouteStaysAtIndexZero) {
  Waypoint({0, 0, 1});
  h.Step(10);
  EXPECT_EQ(drive->CurrentWaypointIndex(), 0);
  EXPECT_EQ(Motor(), 1.0f);  // keeps driving at the point
}

TEST_F(AutoDriveFixture, ReachedWaypointIsNotPassedWhileReversing) {
  SceneObject& first = Waypoint({0, 0, 50});
  Waypoint({0, 0, 80});
  h.Step();
  while (!drive->IsReversing()) h.Step();
  With([&] { first.GetTransform().SetPosition({0, 0, 1}); });
  h.Step(50);
  EXPECT_EQ(drive->CurrentWaypointIndex(), 0);
  while (drive->IsReversing()) h.Step();
  EXPECT_EQ(drive->CurrentWaypointIndex(), 1);
}

TEST_F(AutoDriveFixture, EmptyRouteOrUnsetWaypointWritesNothing) {
  h.Step(5);
  car.ForEach([](RecordingWheel& w) { EXPECT_TRUE(w.writes.empty()); });
  drive->waypoints.push_back(Ref<SceneObject>());
  h.Step(5);
  car.ForEach([](RecordingWheel& w) { EXPECT_TRUE(w.writes.empty()); });
}

TEST_F(AutoDriveFixture, FirstFrameLowersTheCentreOfMassAndMeshesTakeTheWheelPoses) {
  Waypoint({0, 0, 10});
  h.Step(2);
  EXPECT_EQ(car.body->CenterOfMass(), (Vector3{0, -0.5f, 0}));
  With([&] {
    Vector3 p;
    Quaternion q;
    car.FrontLeft().GetWorldPose(p, q);
    EXPECT_EQ(drive->frontLeftMesh->GetTransform().Position(), p);
  });
}

// The real thing: on a flat plane the car reaches its first waypoints.
TEST(SmartAutoDriveOnAPlane, ReachesItsFirstWaypoints) {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.02f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  SmartAutoDrive* drive = h.With(d, [&] {
    MakeGround();
    auto car = MakeCar({0, 0.5f, 0});
    auto& ai = car.object->AddComponent<SmartAutoDrive>();
    Ref<WheelCollider>* wheels[4] = {&ai.frontLeft, &ai.frontRight, &ai.rearLeft, &ai.rearRight};
    Ref<SceneObject>* meshes[4] = {&ai.frontLeftMesh, &ai.frontRightMesh, &ai.rearLeftMesh, &ai.rearRightMesh};
    for (int i = 0; i < 4; ++i) {
      *wheels[i] = car.wheels[i]->Self<WheelCollider>();
      *meshes[i] = car.wheels[i]->Object().CreateChild("Mesh").Handle();
    }
    for (const Vector3& at : {Vector3{0, 0, 15}, Vector3{12, 0, 30}, Vector3{0, 0, 45}}) {
      SceneObject& w = Objects::Create("Waypoint");
      w.GetTransform().SetPosition(at);
      ai.waypoints.push_back(w.Handle());
    }
    return &ai;
  });
  EXPECT_TRUE(h.RunUntil([&] { return drive->CurrentWaypointIndex() >= 2; }, 30 * 50));
  EXPECT_FALSE(drive->IsReversing());
}

// A scene file with a ground, a wall on the obstacle layer and an AI car whose waypoint lies
// beyond the wall.
std::string ParkedScene() {
  std::string wheels;
  const char* names[4] = {"fl", "fr", "rl", "rr"};
  const char* at[4] = {"[-0.8, 0, 1.3]", "[0.8, 0, 1.3]", "[-0.8, 0, -1.3]", "[0.8, 0, -1.3]"};
  for (int i = 0; i < 4; ++i) {
    if (i) wheels += ", ";
    wheels += R"({"id": ")" + std::string(names[i]) + R"(", "name": "Wheel", "position": )" + at[i] +
              R"(, "components": [{"type": "WheelCollider", "fields": {"radius": 0.35, "suspensionDistance": 0.2}}],
        "children": [{"id": ")" + names[i] + R"(Mesh", "name": "Mesh"}]})";
  }
  std::string refs;
  for (int i = 0; i < 4; ++i) {
    const std::string n = names[i];
    const std::string field = std::string(i == 0 ? "frontLeft" : i == 1 ? "frontRight" : i == 2 ? "rearLeft" : "rearRight");
    refs += R"(")" + field + R"(": {"object": ")" + n + R"("}, ")" + field + R"(Mesh": {"object": ")" + n + R"(Mesh"}, )";
  }
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
    {"name": "Wall", "layer": 8, "position": [0, 1, 8], "components": [{"type": "BoxCollider", "fields": {"size": [10, 2, 1]}}]},
    {"id": "wp", "name": "Waypoint", "position": [0, 0, 30]},
    {"name": "Car", "position": [0, 0.5, 0], "components": [
      {"type": "RigidBody", "fields": {"mass": 1000}},
      {"type": "BoxCollider", "fields": {"size": [1.8, 0.5, 4], "center": [0, 0.3, 0]}},
      {"type": "SmartAutoDrive", "fields": {)" + refs + R"("obstacleLayers": [8], "waypoints": [{"object": "wp"}]}}],
     "children": [)" + wheels + "]}]}";
}

// Against a wall the car stands still, backs out after just over 5 s for 2 s, then drives on.
TEST(SmartAutoDriveOnAPlane, ParkedAgainstAWallBacksOutAndDrivesOn) {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.02f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  h.AddSceneText("Parked", ParkedScene());
  h.LoadScene(d, "Parked");
  auto* drive = Harness::Find<SmartAutoDrive>(d);
  ASSERT_NE(drive, nullptr);
  Transform& car = drive->GetTransform();
  auto* body = drive->GetComponent<RigidBody>();
  int frame = 0, lastMoving = 0;
  while (!drive->IsReversing() && frame < 50 * 20) {
    h.Step();
    ++frame;
    if (h.With(d, [&] { return body->Velocity().Magnitude(); }) >= drive->speedThreshold) lastMoving = frame;
  }
  ASSERT_TRUE(drive->IsReversing());
  EXPECT_GT(car.Position().z, 4.5f);  // it got to the wall: its nose is at the wall's face
  EXPECT_NEAR((frame - lastMoving) * 0.02f, 5.02f, 0.03f);
  const float atWall = car.Position().z;
  int reversing = 0;
  while (drive->IsReversing() && reversing < 200) {
    h.Step();
    ++reversing;
  }
  EXPECT_NEAR(reversing, 100, 1);
  EXPECT_LT(car.Position().z, atWall - 1.0f);
  // Still rolling back when the manoeuvre ends, it stops and heads for the wall again.
  float lowest = car.Position().z;
  for (int i = 0; i < 200; ++i) {
    h.Step();
    lowest = std::min(lowest, car.Position().z);
  }
  EXPECT_GT(drive->frontLeft->MotorTorque(), 0.0f);
  EXPECT_GT(car.Position().z, lowest + 1.0f);
  EXPECT_FALSE(drive->IsReversing());
}

}  // namespace
}  // namespace redline::testing
