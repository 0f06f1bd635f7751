#pragma once

// One phone on eighth-of-a-second frames (whole frames per second of game time, exact in
// float) with every scene type registered: load a map's objects, step seconds of game time,
// touch trigger volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "harness/Harness.h"
#include "harness/RegisterAll.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

namespace redline::testing {

inline constexpr float kFrame = 0.125f;

struct PropsWorld : ::testing::Test {
  Harness h{HarnessOptions::Fixed(kFrame)};
  Device* d = &h.AddDevice("phone");

  PropsWorld() { RegisterAllTypes(); }

  // Loads the objects as the scene "Map"; their first frames run with the next step.
  void Load(const std::string& objects) {
    h.AddSceneText("Map", R"({"objects": [)" + objects + "]}");
    h.LoadScene(*d, "Map");
  }
  void Seconds(float seconds) { h.Step(static_cast<int>(std::lround(seconds / h.FrameTime()))); }
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(*d, std::forward<F>(f));
  }
  // Active objects only, as the engine's search finds them.
  SceneObject& Named(const char* name) {
    SceneObject* o = Harness::FindObject(*d, name);
    if (!o) throw std::runtime_error(std::string("no active object ") + name);
    return *o;
  }
  Transform& At(const char* name) { return Named(name).GetTransform(); }
  template <class T>
  T& Get(const char* name) {
    return *Named(name).GetComponent<T>();
  }
  void SetTimeScale(float scale) {
    On([&] { Time::SetScale(scale); });
  }
  // The object's box collider enters (or leaves) the volume's, as the physics world reports it.
  void Touch(PhysicsWorld::Phase phase, const char* volume, const char* object) {
    On([&] { PhysicsWorld::Of(*d).DeliverTrigger(phase, Get<BoxCollider>(volume), Get<BoxCollider>(object)); });
  }
  void Enter(const char* volume, const char* object) { Touch(PhysicsWorld::Phase::Enter, volume, object); }
  void Leave(const char* volume, const char* object) { Touch(PhysicsWorld::Phase::Exit, volume, object); }
};

// A scene object: name, optional tag and position, components as JSON.
inline std::string Obj(const std::string& name, const std::string& components = "", const std::string& extra = "") {
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(")" + extra + R"(, "components": [)" + components + "]}";
}

}  // namespace redline::testing
