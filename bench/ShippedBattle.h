#pragma once

// The shipped battle for the benches: players who own every car (each selecting the next of
// the three), waiting in the car hub's scene, then put in one room that loads "Arena" until
// every player's car has spawned.
#include <string>
#include <vector>

#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "multiplayer/CarSpawner.h"
#include "net/views/NetworkSystem.h"
#include "online/services/FakePlayerServices.h"

namespace redline::testing {

inline std::vector<Device*> AddBattlePlayers(NetHarness& net, int players) {
  std::vector<Device*> devices;
  const char* cars[] = {"Sedan", "Coupe", "Roadster"};
  for (int i = 0; i < players; ++i) {
    Device& d = net.AddDevice("p" + std::to_string(i));
    FakePlayerServices::Install(d);
    d.Preferences().SetString("UnlockedCars", "Sedan|Coupe|Roadster");
    d.Preferences().SetString("SelectedCar", cars[i % 3]);
    d.Preferences().SetInt("IsFirstTime", 1);
    NetHarness::Net(d).EnableAutomaticSceneSync();  // the menu's front end does this in the game
    net.Devices().LoadScene(d, "Garage");             // the car hub lives there and stays
    devices.push_back(&d);
  }
  return devices;
}

// Why the battle could not start; empty when every car is out in the arena (or the scene named).
inline std::string StartShippedBattle(NetHarness& net, const std::vector<Device*>& devices,
                                      const std::string& scene = "Arena") {
  RoomSettings room;
  room.maxPlayers = static_cast<uint8_t>(devices.size());
  if (!net.PutInRoom(devices, "Room_Bench", room)) return "could not put the players in one room";
  if (!net.LoadSceneForRoom(*devices[0], scene))
    return "could not load " + scene + " for the room: " + Harness::ErrorLines(*devices[0]);
  const bool spawned = net.RunUntil(
      [&] {
        for (Device* d : devices) {
          CarSpawner* s = Harness::Find<CarSpawner>(*d);
          if (!s || !s->SpawnedCar()) return false;
        }
        return true;
      },
      300);
  return spawned ? std::string() : "cars did not spawn";
}

}  // namespace redline::testing
