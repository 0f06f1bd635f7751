/*
 * Gives physics tests a harness with one device and short helpers that build objects, boxes and
 * bodies on it. The helpers do their work through With and return references for the test to keep.
 * The harness is declared before the device reference because it creates the device.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "harness/Harness.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

namespace redline::testing {

// One device stepped at 0.02 s a frame: one physics step per frame.
struct PhysicsFixture : ::testing::Test {
  // A member initialiser has to be a single expression, so a lambda called on the spot fills in
  // the options.
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.02f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();

  template <class F>
  decltype(auto) With(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
  PhysicsWorld& World() { return PhysicsWorld::Of(d); }

  SceneObject& Make(const std::string& name, const Vector3& position, SceneObject* parent = nullptr) {
    // Without the explicit return type the lambda would return the object by value.
    return With([&]() -> SceneObject& {
      SceneObject& o = Objects::Create(name, parent);
      o.GetTransform().SetPosition(position);
      return o;
    });
  }
  BoxCollider& AddBox(SceneObject& o, const Vector3& size = Vector3::One(), bool trigger = false) {
    return With([&]() -> BoxCollider& {
      auto& b = o.AddComponent<BoxCollider>();
      b.size = size;
      b.isTrigger = trigger;
      return b;
    });
  }
  RigidBody& AddBody(SceneObject& o, float mass = 1.0f, bool gravity = true) {
    return With([&]() -> RigidBody& {
      auto& b = o.AddComponent<RigidBody>();
      b.SetMass(mass);
      b.SetUseGravity(gravity);
      return b;
    });
  }
};

}  // namespace redline::testing
