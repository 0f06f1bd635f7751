#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "harness/NetHarness.h"
#include "menus/MenusTypes.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "race/RaceTypes.h"
#include "race/WinZone.h"
#include "ui/Label.h"

namespace redline::testing {

// A race track as a scene carries it: the win zone (scene view 1) with its clock and win
// labels, a respawn zone with its return point, a checkpoint turned 45 degrees, and a
// "ReturnCube". extraZoneFields go into the WinZone's fields.
inline std::string TrackScene(float startTime, const std::string& extraZoneFields = "") {
  return R"({"objects": [
    {"name": "Finish", "position": [0, 0, 50], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [10, 4, 4]}},
      {"type": "NetworkView", "fields": {"viewId": 1}},
      {"type": "WinZone", "fields": {"winUIPanel": {"object": "winPanel"}, "winText": {"object": "winText"},
        "timerText": {"object": "timer"}, "startTime": )" +
         std::to_string(startTime) + extraZoneFields + R"(}}]},
    {"id": "timer", "name": "timer", "components": [{"type": "Label"}]},
    {"id": "winPanel", "name": "winPanel", "active": false, "children": [
      {"id": "winText", "name": "winText", "components": [{"type": "Label"}]}]},
    {"id": "pitReturn", "name": "PitReturn", "position": [5, 1, -20], "rotation": [0, 90, 0]},
    {"name": "Pit", "position": [0, -20, 0], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [200, 4, 200]}},
      {"type": "RespawnZone", "fields": {"respawnPoint": {"object": "pitReturn"}}}]},
    {"name": "Checkpoint", "position": [10, 0.5, -3.25], "rotation": [0, 45, 0], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Checkpoint"}]},
    {"name": "Exit", "tag": "ReturnCube", "position": [30, 0, 0], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true}}]}
  ]})";
}

// A car template: tagged, floating, networked, with the race's car components; "Kart" has no
// CarRespawnSync.
inline std::string CarTemplate(const std::string& name, bool respawnSync) {
  return R"({"name": ")" + name + R"(", "tag": "Car", "components": [
      {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"useGravity": false}},
      {"type": "NetworkView"},)" +
         std::string(respawnSync ? R"({"type": "CarRespawnSync"},)" : "") + R"(
      {"type": "CarCheckpointManager"}, {"type": "CarReturnToScene"}]})";
}

// Devices in one room on an in-process server; "Lobby" to start in, a stub "MainMenu", the
// "Track" (a 300 s race) and the "RaceCar" and "Kart" templates.
struct RaceWorld : ::testing::Test {
  NetHarness net;

  RaceWorld() {
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterMenusTypes();
      RegisterRaceTypes();
      return true;
    }();
    (void)registered;
    Harness& h = net.Devices();
    h.AddSceneText("Lobby", R"({"objects": []})");
    h.AddSceneText("MainMenu", R"({"objects": []})");
    h.AddSceneText("Track", TrackScene(300));
    h.AddTemplateText("RaceCar", CarTemplate("RaceCar", true));
    h.AddTemplateText("Kart", CarTemplate("Kart", false));
  }

  Device& AddPlayer(const std::string& name) { return net.AddPlayer(name, "Lobby"); }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
  static bool InRoom(Device& d) { return Net(d).Client().InRoom(); }

  // Players join in order (the first is master) and follow the master into the scene.
  void StartRace(const std::vector<Device*>& players, const std::string& scene = "Track") {
    ASSERT_TRUE(net.PutInRoom(players, "Room_Race"));
    ASSERT_TRUE(net.LoadSceneForRoom(*players.front(), scene));
  }

  // The owner creates a car at a point; returns its view id once every device has a copy.
  int32_t SpawnCar(Device& owner, const std::vector<Device*>& everyone, const Vector3& at = {0, 0, 0},
                   const std::string& name = "RaceCar") {
    SceneObject* car = On(owner, [&] { return Net(owner).Instantiate(name, at, Quaternion::Identity()); });
    EXPECT_NE(car, nullptr);
    if (!car) return 0;
    const int32_t id = car->GetComponent<NetworkView>()->ViewId();
    EXPECT_TRUE(net.RunUntil(
        [&] {
          for (Device* d : everyone)
            if (!Net(*d).FindView(id)) return false;
          return true;
        },
        30));
    net.Step(2);  // every copy past its first frame
    return id;
  }

  static SceneObject& Car(Device& d, int32_t view) {
    NetworkView* v = Net(d).FindView(view);
    if (!v) throw std::runtime_error("no car " + std::to_string(view) + " on " + d.Name());
    return v->Object();
  }
  static Collider& ColliderOf(SceneObject& object) { return *object.GetComponent<BoxCollider>(); }
  // An object by name, also an inactive one.
  static SceneObject& Named(Device& d, const std::string& name) {
    for (SceneObject* o : d.GetWorld().Objects())
      if (o->Name() == name && !o->IsDestroyRequested()) return *o;
    throw std::runtime_error("no object " + name + " on " + d.Name());
  }

  // The car's copy on this device enters a trigger volume of the scene, as a physics step
  // reports it to the volume.
  void Enter(Device& d, const std::string& volume, int32_t car) {
    On(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, ColliderOf(Named(d, volume)),
                                         ColliderOf(Car(d, car)));
    });
  }
  // The same entry as the car's side hears it.
  void CarTouches(Device& d, int32_t car, const std::string& volume) {
    On(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, ColliderOf(Car(d, car)),
                                         ColliderOf(Named(d, volume)));
    });
  }

  WinZone::ClockSlot& Clock(Device& d) {
    return On(d, [&]() -> WinZone::ClockSlot& { return WinZone::Clock(); });
  }
  // Seconds left on the device's clock.
  float Left(Device& d) {
    return Clock(d).timerEndTime - static_cast<float>(Net(d).Client().NetworkTime());
  }
  static std::string Text(Device& d, const std::string& object) {
    for (Label* l : d.GetWorld().FindComponents<Label>(true))
      if (l->Object().Name() == object && !l->Object().IsDestroyRequested()) return l->Text();
    throw std::runtime_error("no label " + object + " on " + d.Name());
  }
  static bool Finished(const PlayerInfo& player) {
    auto found = player.properties.find(WinZone::FinishedProperty);
    return found != player.properties.end() && found->second == Value(true);
  }
  // The player's "Finished" as another member's device sees it.
  static bool FinishedSeenBy(Device& observer, Device& player) {
    const PlayerInfo* p = Net(observer).Client().Room()->FindPlayer(Net(player).Client().LocalPlayer().actor);
    return p && Finished(*p);
  }
  static int Calls(Device& d, const std::string& method) {
    int n = 0;
    for (const OutgoingCall& c : Net(d).OutgoingCalls()) n += c.method == method;
    return n;
  }
};

}  // namespace redline::testing
