// Every shipped car template on its real wheels over a flat ground, driven by a player's thumbs
// on the car's own hold buttons: it keeps its chassis off the ground at every speed it reaches,
// never gains speed once the throttle is let go, brakes hard from the first second, and leans
// out of a tight circle. The thresholds come from the car itself: its mass, its motor and its
// tyres' grip of 1 (so at most about 1 g of braking or cornering).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "E2eWorld.h"
#include "core/SceneObject.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "driving/MultiplayerCarController_GameMode.h"
#include "input/InputSystem.h"
#include "net/views/NetworkSystem.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

constexpr float kG = 9.81f;
constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kPerSecond = 50;

// The hold buttons of the car's own canvas, by the controller it carries.
struct ShippedCar {
  const char* name;
  bool powersCar;  // the powers controller (smoothed throttle, brake button) or the mode car
};

const ShippedCar kCars[] = {{"SedanCar", true},   {"CoupeCar", true},   {"RoadsterCar", true}, {"TeamACar", true},
                            {"TeamBCar", true},   {"RacerCar", false},  {"PoliceCar", false}};

SceneObject* FindDeep(SceneObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (SceneObject* child : root.Children())
    if (SceneObject* found = FindDeep(*child, name)) return found;
  return nullptr;
}

class ShippedCarDrive : public E2eWorld, public ::testing::WithParamInterface<ShippedCar> {
 protected:
  void SetUp() override {
    net.Devices().AddSceneText("FlatGround", R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [20000, 1, 20000]}}]}]})");
    device = &net.AddDevice("driver");
    net.Devices().LoadScene(*device, "FlatGround");
    ASSERT_TRUE(net.PutInRoom({device}, "Room_Drive"));
  }

  // A new car on the start line, settled on its springs; the last one goes.
  void NewCar() {
    if (car) On(*device, [&] { NetworkSystem::Of(*device).Destroy(*car); });
    held = {};
    car = On(*device, [&] {
      return NetworkSystem::Of(*device).Instantiate(GetParam().name, {0, 1.0f, 0}, Quaternion::Identity());
    });
    ASSERT_NE(car, nullptr);
    body = car->GetComponent<RigidBody>();
    chassis = car->GetComponent<BoxCollider>();
    net.Step(kPerSecond);
  }

  // A thumb on one of the car's hold buttons (touch 1 the pedal, 2 the steering, 3 the brake).
  void Hold(int thumb, const std::string& button) {
    SceneObject* b = FindDeep(*car, button);
    ASSERT_NE(b, nullptr) << button;
    InputSystem::Of(*device).BeginTouch(thumb, UiDriver(*device).CentreOf(*b));
    held[thumb] = true;
  }
  void Lift(int thumb) {
    if (!held[thumb]) return;
    InputSystem::Of(*device).EndTouch(thumb);
    held[thumb] = false;
  }
  void Throttle(bool on) {
    if (on && !held[1]) Hold(1, GetParam().powersCar ? "RaceButton" : "AccelerateButton");
    if (!on) Lift(1);
  }

  float Speed() { return On(*device, [&] { return body->Velocity().Magnitude(); }); }
  float ForwardSpeed() {
    return On(*device, [&] { return Vector3::Dot(body->Velocity(), car->GetTransform().Forward()); });
  }
  // The lowest corner of the chassis box above the ground.
  float Clearance() {
    return On(*device, [&] {
      float lowest = 1e9f;
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1 ? 0.5f : -0.5f) * chassis->size.x, (i & 2 ? 0.5f : -0.5f) * chassis->size.y,
                             (i & 4 ? 0.5f : -0.5f) * chassis->size.z};
        lowest = std::min(lowest, car->GetTransform().TransformPoint(chassis->center + corner).y);
      }
      return lowest;
    });
  }
  // The speed that the motor can still add after a release, all of its torque on the road: one
  // physics step runs before the controller reads the lifted thumb, and the powers car's
  // smoothed throttle then decays by a fixed share a step. The mode car brakes at once.
  float ReleaseAllowance() {
    return On(*device, [&] {
      float torque = 0, radius = 1, steps = 1;
      if (const auto* c = car->GetComponent<MultiplayerCarControllerWithPowers>()) {
        const float keep = 1.0f - std::clamp(kStep * c->accelerationSmoothness, 0.0f, 1.0f);
        torque = c->motorForce;
        radius = c->frontLeftCollider.Get()->radius;
        steps += keep / (1.0f - keep);
      } else if (const auto* m = car->GetComponent<MultiplayerCarController_GameMode>()) {
        torque = m->motorTorque;
        radius = m->frontLeftCollider.Get()->radius;
      }
      return 2.0f * torque / radius / body->Mass() * kStep * steps;
    });
  }

  Device* device = nullptr;
  SceneObject* car = nullptr;
  RigidBody* body = nullptr;
  BoxCollider* chassis = nullptr;
  std::array<bool, 4> held{};
};

TEST_P(ShippedCarDrive, KeepsItsChassisOffTheGroundThroughTwentySecondsOfFullThrottle) {
  NewCar();
  // At rest the box stands 35 cm up; the suspension's travel takes it down 10 cm more at most,
  // a little more at the ends when the car pitches.
  const float atRest = Clearance();
  EXPECT_NEAR(atRest, 0.35f, 0.03f);
  Throttle(true);
  float lowest = atRest, toHundred = -1;
  for (int i = 1; i <= 20 * kPerSecond; ++i) {
    net.Step();
    lowest = std::min(lowest, Clearance());
    if (toHundred < 0 && Speed() >= 100 / 3.6f) toHundred = static_cast<float>(i) / kPerSecond;
  }
  const float after20 = Speed();
  EXPECT_GT(lowest, 0.2f) << "at up to " << after20 << " m/s";
  EXPECT_GT(after20, 30.0f) << "the motor reaches road speeds";
  // Nothing but the body's drag holds it back, so it keeps gaining: a minute gets near its top
  // (some 5 km down the road).
  net.Step(40 * kPerSecond);
  RecordProperty("kmh_after_20s", std::to_string(after20 * 3.6f));
  RecordProperty("kmh_after_60s", std::to_string(Speed() * 3.6f));
  RecordProperty("zero_to_100_kmh_s", std::to_string(toHundred));
  std::printf("%s: 0-100 km/h in %.2f s, %.0f km/h after 20 s, %.0f km/h after 60 s\n", GetParam().name, toHundred,
              after20 * 3.6f, Speed() * 3.6f);
}

TEST_P(ShippedCarDrive, StopsFromAHundredKilometresAnHourWithinWhatItsTyresAllow) {
  NewCar();
  Throttle(true);
  ASSERT_TRUE(net.RunUntil([&] { return Speed() >= 100 / 3.6f; }, 20 * kPerSecond));
  const float from = Speed();
  const Vector3 at = On(*device, [&] { return car->GetTransform().Position(); });
  Throttle(false);
  if (GetParam().powersCar) Hold(3, "BrakeButton");
  ASSERT_TRUE(net.RunUntil([&] { return Speed() < 0.1f; }, 20 * kPerSecond));
  const float distance = On(*device, [&] { return Vector3::Distance(car->GetTransform().Position(), at); });
  // 1 g stops it in 39 m; over half a g, in under 66 m.
  EXPECT_GT(distance, from * from / (2 * 1.3f * kG));
  EXPECT_LT(distance, from * from / (2 * 0.6f * kG));
  RecordProperty("stopping_m_from_100_kmh", std::to_string(distance));
  std::printf("%s: stops from %.0f km/h in %.1f m\n", GetParam().name, from * 3.6f, distance);
}

TEST_P(ShippedCarDrive, ReleasingTheThrottleNeverMakesItFaster) {
  for (int seconds : {2, 5, 10}) {
    SCOPED_TRACE(std::to_string(seconds) + " s of throttle");
    NewCar();
    Throttle(true);
    net.Step(seconds * kPerSecond);
    Throttle(false);
    const float atRelease = Speed();
    const float allowed = atRelease + ReleaseAllowance() + 0.01f;
    float fastest = atRelease;
    for (int i = 0; i < 3 * kPerSecond; ++i) {
      net.Step();
      fastest = std::max(fastest, Speed());
    }
    EXPECT_LE(fastest, allowed) << "released at " << atRelease << " m/s";
  }
}

TEST_P(ShippedCarDrive, BrakesHardFromTheFirstSecondAfterARun) {
  NewCar();
  Throttle(true);
  net.Step(5 * kPerSecond);
  const float before = Speed();
  Throttle(false);
  // The mode car brakes whenever its throttle is let go; the powers car has a brake button.
  if (GetParam().powersCar) Hold(3, "BrakeButton");
  net.Step(kPerSecond);
  const float deceleration = before - Speed();
  // Grip 1 stops a car at up to 1 g, a little more with the powers car's downforce; a brake that
  // locks or nearly locks the wheels gives well over half of it.
  EXPECT_GT(deceleration, 0.6f * kG) << "from " << before << " m/s";
  EXPECT_LT(deceleration, 1.3f * kG) << "from " << before << " m/s";
  // Then to a stop, at a distance a car braking at over half a g needs.
  const Vector3 from = On(*device, [&] { return car->GetTransform().Position(); });
  const float still = Speed();
  ASSERT_TRUE(net.RunUntil([&] { return Speed() < 0.1f; }, 10 * kPerSecond));
  const float distance = On(*device, [&] { return Vector3::Distance(car->GetTransform().Position(), from); });
  EXPECT_LT(distance, still * still / (2 * 0.6f * kG) + 0.5f);
}

TEST_P(ShippedCarDrive, LeansOutOfAFullLockCircleAtTenMetresASecond) {
  NewCar();
  Throttle(true);
  ASSERT_TRUE(net.RunUntil([&] { return Speed() >= 10.0f; }, 10 * kPerSecond));
  Hold(2, "RightButton");
  // The thumb keeps the speed near 10 m/s on the pedal while the wheel stays at full lock.
  const float startHeading = On(*device, [&] { return car->GetTransform().EulerAngles().y; });
  float turned = 0, lastHeading = startHeading, lean = 0;
  int samples = 0;
  for (int i = 0; i < 4 * kPerSecond; ++i) {
    Throttle(Speed() < 10.0f);
    net.Step();
    On(*device, [&] {
      const Transform& t = car->GetTransform();
      const float heading = t.EulerAngles().y;
      turned += std::remainder(heading - lastHeading, 360.0f);
      lastHeading = heading;
      if (i < kPerSecond) return;  // the roll builds up over the first second
      // The roof towards the outside of a right turn is to the car's left.
      const Vector3 right = Vector3::Cross(Vector3::Up(), t.Forward()).Normalized();
      lean += -std::asin(std::clamp(Vector3::Dot(t.Up(), right), -1.0f, 1.0f)) * 57.29578f;
      ++samples;
    });
  }
  EXPECT_GT(turned, 90.0f) << "it drove a circle to the right";
  // Springs of 35 kN/m on a 1.9 m track against about 0.8 g at a centre of mass some 25 cm up
  // give roughly a degree; a car with its weight under the road leaned the other way.
  const float meanLean = lean / static_cast<float>(samples);
  EXPECT_GT(meanLean, 0.3f);
  EXPECT_LT(meanLean, 6.0f);
  std::printf("%s: leans out %.2f degrees, turned %.0f degrees\n", GetParam().name, meanLean, turned);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedCar, ShippedCarDrive, ::testing::ValuesIn(kCars),
                         [](const ::testing::TestParamInfo<ShippedCar>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace redline::testing
