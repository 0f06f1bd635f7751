// Cost of one physics step with N cars on four raycast wheels each, driving circles on a
// plane, against plain Bullet stepping the same chassis bodies resting on the same plane
// without wheels. Both run one internal Bullet step of 0.02 s per step.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "core/Device.h"
#include "engine/physics/TestCar.h"
#include "harness/Harness.h"
#include "physics/PhysicsWorld.h"

namespace redline {
namespace {

constexpr float kStep = 0.02f;
// Cars 50 m apart: each circles in its own square of the plane.
constexpr float kSpacing = 50.0f;

Vector3 Slot(int i) {
  return {static_cast<float>(i % 5 - 2) * kSpacing, 0.5f, static_cast<float>(i / 5 - 2) * kSpacing};
}

void BM_PhysicsStepWithCars(benchmark::State& state) {
  testing::HarnessOptions options;
  options.memoryPreferences = true;
  testing::Harness h(options);
  Device& d = h.AddDevice();
  const int n = static_cast<int>(state.range(0));
  std::vector<testing::TestCar<>> cars;
  h.With(d, [&] {
    testing::MakeGround();
    for (int i = 0; i < n; ++i) {
      cars.push_back(testing::MakeCar(Slot(i), "Car"));
      cars.back().ForEach([](WheelCollider& w) { w.SetMotorTorque(200.0f); });
      cars.back().FrontLeft().SetSteerAngle(20.0f);
      cars.back().FrontRight().SetSteerAngle(20.0f);
    }
  });
  Device::Scope scope(d);
  PhysicsWorld& world = PhysicsWorld::Of(d);
  for (int i = 0; i < 200; ++i) world.SimulatePhysics(d, kStep);  // settle and reach speed
  for (auto _ : state) world.SimulatePhysics(d, kStep);
  // Proof that they drove: their mean speed, and how far the furthest strayed from its slot.
  float speed = 0.0f, stray = 0.0f;
  for (int i = 0; i < n; ++i) {
    speed += cars[i].body->Velocity().Magnitude();
    stray = std::max(stray, Vector3::Distance(cars[i].object->GetTransform().Position(), Slot(i)));
  }
  state.counters["speed_m_per_s"] = speed / static_cast<float>(n);
  state.counters["stray_m"] = stray;
  state.SetItemsProcessed(state.iterations() * n);
}

// The same ground box and chassis boxes (1000 kg, 1.8 x 0.5 x 4) in a bare Bullet world.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(200.0f, 0.5f, 200.0f)};
  btBoxShape chassisShape{btVector3(0.9f, 0.25f, 2.0f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit RawWorld(int cars) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    Add(groundShape, 0.0f, btVector3(0.0f, -0.5f, 0.0f));
    for (int i = 0; i < cars; ++i) {
      const Vector3 at = Slot(i);
      btRigidBody& body = Add(chassisShape, 1000.0f, btVector3(at.x, 0.25f, at.z));
      body.setActivationState(DISABLE_DEACTIVATION);
    }
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody& Add(btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  RawWorld raw(static_cast<int>(state.range(0)));
  for (int i = 0; i < 200; ++i) raw.world.stepSimulation(kStep, 1, kStep);
  for (auto _ : state) raw.world.stepSimulation(kStep, 1, kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PhysicsStepWithCars)->Arg(1)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redline
