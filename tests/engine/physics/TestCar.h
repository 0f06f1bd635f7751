#pragma once

// Small physics scenes built from code: a ground plane and a four-wheeled car whose wheels
// rest on it. Shared by the physics tests, the driving tests and the physics bench.

#include <array>
#include <string>

#include "core/Objects.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"

namespace redline::testing {

// A static box whose top face is at y = top.
inline BoxCollider& MakeGround(float top = 0.0f, float size = 400.0f) {
  SceneObject& o = Objects::Create("Ground");
  o.GetTransform().SetPosition({0.0f, top - 0.5f, 0.0f});
  auto& box = o.AddComponent<BoxCollider>();
  box.size = {size, 1.0f, size};
  return box;
}

template <class Wheel = WheelCollider>
struct TestCar {
  SceneObject* object = nullptr;
  RigidBody* body = nullptr;
  std::array<Wheel*, 4> wheels{};  // front left, front right, rear left, rear right

  Wheel& FrontLeft() const { return *wheels[0]; }
  Wheel& FrontRight() const { return *wheels[1]; }
  void ForEach(auto&& f) const {
    for (Wheel* w : wheels) f(*w);
  }
};

// A 1000 kg car with its object at `position`; the wheels reach the ground when the object
// stands about 0.45 above it. The chassis box sits clear of the ground.
template <class Wheel = WheelCollider>
TestCar<Wheel> MakeCar(const Vector3& position, const std::string& name = "Car", float mass = 1000.0f) {
  TestCar<Wheel> car;
  car.object = &Objects::Create(name);
  car.object->GetTransform().SetPosition(position);
  auto& chassis = car.object->template AddComponent<BoxCollider>();
  chassis.size = {1.8f, 0.5f, 4.0f};
  chassis.center = {0.0f, 0.3f, 0.0f};
  car.body = &car.object->template AddComponent<RigidBody>();
  car.body->SetMass(mass);
  const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  const Vector3 at[4] = {{-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = car.object->CreateChild(names[i]);
    w.GetTransform().SetLocalPosition(at[i]);
    Wheel& wheel = w.template AddComponent<Wheel>();
    wheel.radius = 0.35f;
    wheel.suspensionDistance = 0.2f;
    car.wheels[i] = &wheel;
  }
  return car;
}

}  // namespace redline::testing
