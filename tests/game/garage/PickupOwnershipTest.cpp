// Coin pickups in a room: every device simulates every car, and a pickup pays this device's
// player only for this device's own car.
#include <gtest/gtest.h>

#include <string>

#include "RoomOfTwo.h"
#include "garage/CarManager.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

namespace redline::testing {
namespace {

// Puts a hub, two kinds of pickup and a car without a network view into a two-device match, then
// checks who is paid when a car touches a pickup on a. The constructor starts the match and waits
// until both hubs are ready, so that the coin counts can change from the first entry. CarOf gives
// each device a car that exists on both, and Enter delivers the touch on one chosen device only.
// Coins are then compared on both hubs.
struct PickupsInARoom : RoomOfTwo {
  PickupsInARoom() {
    Harness& h = net.Devices();
    // Both cooldowns are 0, so the cases can follow each other without waiting. The offline car's
    // name contains "PickupCar", which is enough for the list of allowed cars, and its Car tag
    // satisfies the touch pickup.
    h.AddSceneText("Match", R"({"objects": [
        {"name": "Hub", "components": [{"type": "CarManager", "fields": {"allCars": ["cars/Sedan"], "coins": 0}}]},
        {"name": "Touch", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "CoinRewardOnTouch", "fields": {"cooldown": 0}}]},
        {"name": "ForCars", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "CoinTriggerreward", "fields": {"allowedCars": ["PickupCar"], "cooldown": 0}}]},
        {"name": "OfflinePickupCar", "tag": "Car", "components": [{"type": "BoxCollider"}]}]})");
    h.AddTemplateText("PickupCar", R"({"name": "PickupCar", "tag": "Car", "components": [{"type": "BoxCollider"}, {"type": "NetworkView"}]})");
    StartMatch();
    auto ready = [&](Device& d) {
      CarManager* hub = net.Devices().With(d, [] { return CarManager::Instance(); });
      return hub && hub->IsReady();
    };
    // EXPECT, since gtest's fatal checks cannot be used in a constructor.
    EXPECT_TRUE(net.RunUntil([&] { return ready(a) && ready(b); }, 40));
  }
  CarManager& Hub(Device& d) { return *net.Devices().With(d, [] { return CarManager::Instance(); }); }
  // The device's car, with its copy on the other device.
  int32_t CarOf(Device& owner) {
    SceneObject* car = net.Devices().With(owner, [&] {
      return NetHarness::Net(owner).Instantiate("PickupCar", {0, 0, 0}, Quaternion::Identity());
    });
    const int32_t id = car->GetComponent<NetworkView>()->ViewId();
    // Waits for the view on both devices, because the tests look up the car on a whichever device
    // owns it.
    EXPECT_TRUE(net.RunUntil([&] { return NetHarness::Net(a).FindView(id) && NetHarness::Net(b).FindView(id); }, 40));
    return id;
  }
  void Enter(Device& d, const char* pickup, Collider& car) {
    net.Devices().With(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, *Harness::FindObject(d, pickup)->GetComponent<BoxCollider>(), car);
    });
  }
};

TEST_F(PickupsInARoom, APickupPaysThisDevicesPlayerOnlyForThisDevicesOwnCar) {
  const int32_t carOfA = CarOf(a);
  const int32_t carOfB = CarOf(b);
  // The return type has to be written out: without it the lambda would return a copy of the
  // collider instead of the one in the scene.
  auto networked = [](Device& d, int32_t id) -> Collider& { return *NetHarness::Net(d).FindView(id)->GetComponent<BoxCollider>(); };
  auto offline = [](Device& d) -> Collider& { return *Harness::FindObject(d, "OfflinePickupCar")->GetComponent<BoxCollider>(); };
  const struct {
    const char* name;
    std::function<Collider&(Device&)> car;
    bool pays;
  } cases[] = {
      {"a's own car", [&](Device& d) -> Collider& { return networked(d, carOfA); }, true},
      {"b's car, as a copy on a", [&](Device& d) -> Collider& { return networked(d, carOfB); }, false},
      {"a car without a network view", offline, true},
  };
  for (const char* pickup : {"Touch", "ForCars"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pickup) + ", " + c.name);
      const std::int32_t before = Hub(a).Coins();
      const std::int32_t othersBefore = Hub(b).Coins();
      Enter(a, pickup, c.car(a));
      // Compares only whether the total rose, because the amounts grow from one payout to the
      // next.
      EXPECT_EQ(Hub(a).Coins() > before, c.pays);
      EXPECT_EQ(Hub(b).Coins(), othersBefore) << "b's hub is paid only on b";
      net.Step(1);
    }
  }
}

}  // namespace
}  // namespace redline::testing
