#pragma once

// A phone whose hub (coins 0, nobody signed in, so ready on its first frame) takes the coins a
// scene's components pay.
#include <gtest/gtest.h>

#include <string>

#include "garage/CarManager.h"
#include "garage/GarageTypes.h"
#include "harness/Harness.h"
#include "online/services/FakePlayerServices.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

namespace redline::testing {

inline constexpr const char* kHub =
    R"({"name": "Hub", "components": [{"type": "CarManager", "fields": {"allCars": ["cars/Sedan"], "coins": 0}}]})";

struct CoinsFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.25f)};
  Device* d = nullptr;

  CoinsFixture() {
    RegisterGarageTypes();
    Launch();
  }
  void Launch() {
    d = d ? &h.Relaunch(*d) : &h.AddDevice("phone");
    // Nobody signs in: the hub's cloud load is refused at once and it is ready on its first frame.
    FakePlayerServices::Install(*d).Script(FakeOperation::SignInAnonymously, FakeReply::Manual());
  }
  void Load(const std::string& objects, bool withHub = true) {
    h.AddSceneText("Scene", std::string(R"({"objects": [)") + (withHub ? std::string(kHub) + "," : "") + objects + "]}");
    h.LoadScene(*d, "Scene");
    h.Step();
  }
  int Coins() {
    CarManager* hub = h.With(*d, [] { return CarManager::Instance(); });
    return hub ? hub->Coins() : -1;
  }
  Collider& ColliderOf(const char* object) { return *Harness::FindObject(*d, object)->GetComponent<BoxCollider>(); }
  // The collector's collider enters the pickup's trigger.
  void Enter(const char* collector, const char* pickup = "Pickup") {
    h.With(*d, [&] {
      PhysicsWorld::Of(*d).DeliverTrigger(PhysicsWorld::Phase::Enter, ColliderOf(pickup), ColliderOf(collector));
    });
  }
};

}  // namespace redline::testing
