// One device's frame in an 8-player battle: 8 devices stepped in one process against the
// in-process room server, each driving its own car in the shipped arena.
#include <chrono>

#include <benchmark/benchmark.h>

#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/CarSpawner.h"
#include "net/views/NetworkSystem.h"
#include "online/services/FakePlayerServices.h"

namespace redline::testing {
namespace {

void BM_BattleDeviceFrame(benchmark::State& state) {
  RegisterAllTypes();
  const int players = static_cast<int>(state.range(0));
  NetHarness net;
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
  RoomSettings room;
  room.maxPlayers = players;
  if (!net.PutInRoom(devices, "Room_Bench", room) || !net.LoadSceneForRoom(*devices[0], "Arena")) {
    state.SkipWithError("could not start the battle");
    return;
  }
  const bool spawned = net.RunUntil(
      [&] {
        for (Device* d : devices) {
          CarSpawner* s = Harness::Find<CarSpawner>(*d);
          if (!s || !s->SpawnedCar()) return false;
        }
        return true;
      },
      300);
  if (!spawned) {
    state.SkipWithError("cars did not spawn");
    return;
  }
  net.Step(50);
  for (auto _ : state) net.Step(1);
  // Each iteration steps every device once: the figure per device-frame is time / players.
  state.counters["us_per_device_frame"] = benchmark::Counter(
      static_cast<double>(players), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BattleDeviceFrame)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline::testing
